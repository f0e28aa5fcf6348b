// The SDK's node over an Aravis GenICam node: kind from the description's element, access
// mode from its implemented, available and locked states, and every write checked here
// against the camera's current limits, with the texts the emulated cameras give.
#include "runtime/transport/gigevision/gigevisionnode.h"

#include <arv.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include <GenICam/GenericException.h>

#include "runtime/nodemap.h"
#include "runtime/transport/gigevision/araviserror.h"

namespace OrvSdk::GigEVision {
namespace {

// Wraps one feature of the camera's description as an SDK node. Make picks the kind from the
// element table and gathers the entries of an enumeration. Calls that ask the camera take the
// device's mutex, check kind, presence and access, and then call Aravis with an AravisError that
// turns a failure into an exception. Integer and float writes read the limits first and pass
// through a check shared with the SDK's other nodes. The private helpers expect the mutex to be
// held already and must not lock it again.
struct ElementKind {
    const char* element;
    NodeKind kind;
    bool hasLimits;  // a formula has none: its range is that of its type
};

// The description elements behind each kind of feature.
constexpr ElementKind kElementKinds[] = {
    // clang-format off
    {"Integer", NodeKind::Integer, true},        {"IntReg", NodeKind::Integer, true},
    {"MaskedIntReg", NodeKind::Integer, true},   {"IntConverter", NodeKind::Integer, true},
    {"IntSwissKnife", NodeKind::Integer, false}, {"Float", NodeKind::Float, true},
    {"FloatReg", NodeKind::Float, true},         {"Converter", NodeKind::Float, true},
    {"SwissKnife", NodeKind::Float, false},      {"Boolean", NodeKind::Boolean, true},
    {"Enumeration", NodeKind::Enumeration, true},
    // clang-format on
};

// Elements outside the table, such as a command or a category, give nullptr. Make passes that on,
// and the device then treats the feature as absent.
const ElementKind* KindOf(ArvGcNode* node) {
    const char* element = arv_dom_node_get_node_name(ARV_DOM_NODE(node));
    if (element == nullptr) return nullptr;
    for (const ElementKind& entry : kElementKinds) {
        if (std::strcmp(entry.element, element) == 0) return &entry;
    }
    return nullptr;
}

std::string NamedText(const std::string& text, const std::string& name) { return text + " : " + name; }

// NI, NA, then what the description allows now: a locked feature cannot be written.
GenApi::EAccessMode AccessOf(ArvGcNode* node) {
    ArvGcFeatureNode* feature = ARV_GC_FEATURE_NODE(node);
    AravisError implementedError;
    // Each question has its own error slot, because GLib expects a slot to be empty when a call
    // starts.
    const bool implemented = arv_gc_feature_node_is_implemented(feature, implementedError.Slot());
    // A failed question leaves open whether the feature exists, so the answer is "not available"
    // rather than "not implemented".
    if (implementedError.IsSet()) return GenApi::NA;
    if (!implemented) return GenApi::NI;
    AravisError availableError;
    const bool available = arv_gc_feature_node_is_available(feature, availableError.Slot());
    if (availableError.IsSet() || !available) return GenApi::NA;
    AravisError lockedError;
    const bool locked = arv_gc_feature_node_is_locked(feature, lockedError.Slot());
    // The lock matters only to modes that can write: a locked read-write feature drops to
    // read-only, while a locked write-only one has nothing left to offer. An unknown lock state
    // counts as locked.
    switch (arv_gc_feature_node_get_actual_access_mode(feature)) {
    case ARV_GC_ACCESS_MODE_RO:
        return GenApi::RO;
    case ARV_GC_ACCESS_MODE_WO:
        return locked || lockedError.IsSet() ? GenApi::NA : GenApi::WO;
    case ARV_GC_ACCESS_MODE_RW:
        return locked || lockedError.IsSet() ? GenApi::RO : GenApi::RW;
    case ARV_GC_ACCESS_MODE_UNDEFINED:
        break;
    }
    return GenApi::NA;
}

// An entry is read-only where it is offered at all.
GenApi::EAccessMode EntryAccessOf(ArvGcNode* entry) {
    // Asks the same first two questions as AccessOf. The lock is left out, since it concerns
    // writing and the value is written through the enumeration, not through its entry.
    ArvGcFeatureNode* feature = ARV_GC_FEATURE_NODE(entry);
    AravisError implementedError;
    const bool implemented = arv_gc_feature_node_is_implemented(feature, implementedError.Slot());
    if (implementedError.IsSet()) return GenApi::NA;
    if (!implemented) return GenApi::NI;
    AravisError availableError;
    const bool available = arv_gc_feature_node_is_available(feature, availableError.Slot());
    return availableError.IsSet() || !available ? GenApi::NA : GenApi::RO;
}

// Aravis answers a float without an increment with 0 or the smallest double.
bool IsIncrement(double inc) { return std::isfinite(inc) && inc > DBL_MIN; }

}  // namespace

// Returns nullptr for a missing node, one that is not a feature, and an element without a kind. It
// runs under the device's mutex, held by FindNode.
std::unique_ptr<GigEVisionNode> GigEVisionNode::Make(ArvGcNode* node, std::shared_ptr<DeviceState> state) {
    if (node == nullptr || !ARV_IS_GC_FEATURE_NODE(node)) return nullptr;
    const ElementKind* kind = KindOf(node);
    if (kind == nullptr) return nullptr;
    std::unique_ptr<GigEVisionNode> made(new GigEVisionNode(node, kind->kind, kind->hasLimits, std::move(state)));
    if (kind->kind != NodeKind::Enumeration) return made;
    // The list is walked but not freed here, and the entry nodes are kept as plain pointers, valid
    // while the device lives.
    for (const GSList* item = arv_gc_enumeration_get_entries(ARV_GC_ENUMERATION(node)); item != nullptr;
         item = item->next) {
        auto* entry = static_cast<ArvGcNode*>(item->data);
        AravisError error;
        const std::int64_t value = arv_gc_enum_entry_get_value(ARV_GC_ENUM_ENTRY(entry), error.Slot());
        // One unreadable entry fails the whole node, so an enumeration is not offered with entries
        // missing.
        error.Check(made->Context("cannot read an entry of"));
        // Both vectors grow together: the position in m_entries is also the position of the
        // entry's node in m_entryNodes, which SetInteger and GetEntryAccessMode rely on.
        made->m_entries.push_back(EnumEntryInfo{arv_gc_feature_node_get_name(ARV_GC_FEATURE_NODE(entry)), value});
        made->m_entryNodes.push_back(entry);
    }
    return made;
}

GigEVisionNode::GigEVisionNode(ArvGcNode* node, NodeKind kind, bool hasLimits, std::shared_ptr<DeviceState> state)
    : m_node(node),
      m_kind(kind),
      m_hasLimits(hasLimits),
      m_name(arv_gc_feature_node_get_name(ARV_GC_FEATURE_NODE(node))),
      m_state(std::move(state)) {}

const std::string& GigEVisionNode::GetName() const { return m_name; }

NodeKind GigEVisionNode::GetKind() const { return m_kind; }

// The locking form for callers outside; methods that already hold the mutex use AccessLocked.
GenApi::EAccessMode GigEVisionNode::GetAccessMode() const {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return AccessLocked();
}

// A removed camera answers nothing: asking would only wait for the control channel's timeouts.
GenApi::EAccessMode GigEVisionNode::AccessLocked() const {
    return m_state->removed.load() ? GenApi::NA : AccessOf(m_node);
}

// Starts an error text, to which Check adds Aravis's message: "The device 1234 cannot read Width:
// ...". It reads only constant state and the name, so it is usable with or without the mutex.
std::string GigEVisionNode::Context(const char* action) const {
    return "The device " + m_state->serialNumber + " " + action + " " + m_name;
}

void GigEVisionNode::RequireKind(NodeKind kind, const char* what) const {
    // The kind is fixed at creation, so this needs neither the camera nor the mutex. Callers check
    // it first, and a wrong kind is reported as such even after a removal.
    if (m_kind != kind) ORV_SDK_THROW(LogicalErrorException, NamedText(std::string("Node is not ") + what, m_name));
}

// An enumeration is read and written through its integer value as well; the device reads
// PixelFormat in this way.
void GigEVisionNode::RequireIntegerOrEnumeration() const {
    if (m_kind != NodeKind::Integer && m_kind != NodeKind::Enumeration) {
        ORV_SDK_THROW(LogicalErrorException, NamedText("Node is not an integer", m_name));
    }
}

void GigEVisionNode::RequireReadable() const {
    // Presence comes first: a removed camera would otherwise appear as a node that is not
    // readable, with the wrong exception type.
    m_state->RequirePresent();
    if (!GenApi::IsReadable(AccessLocked())) ORV_SDK_THROW(AccessException, NamedText("Node is not readable", m_name));
}

// Weaker than RequireReadable, so the limits of a write-only feature can still be asked for.
void GigEVisionNode::RequireAvailable() const {
    m_state->RequirePresent();
    if (!GenApi::IsAvailable(AccessLocked()))
        ORV_SDK_THROW(AccessException, NamedText("Node is not available", m_name));
}

void GigEVisionNode::RequireWritable() const {
    m_state->RequirePresent();
    // A locked read-write feature reports read-only and is therefore refused here, before anything
    // is sent to the camera.
    if (!GenApi::IsWritable(AccessLocked())) ORV_SDK_THROW(AccessException, NamedText("Node is not writable", m_name));
}

std::int64_t GigEVisionNode::GetInteger() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireIntegerOrEnumeration();
    RequireReadable();
    AravisError error;
    // The two kinds have separate Aravis calls, and the casts require the matching node type, so
    // the kind has to be settled before this line.
    const std::int64_t value = m_kind == NodeKind::Enumeration
                                   ? arv_gc_enumeration_get_int_value(ARV_GC_ENUMERATION(m_node), error.Slot())
                                   : arv_gc_integer_get_value(ARV_GC_INTEGER(m_node), error.Slot());
    error.Check(Context("cannot read"));
    return value;
}

// The verify argument has no effect: the checks below run for each write. An enumeration is
// checked against its entries, an integer against its limits.
void GigEVisionNode::SetInteger(std::int64_t value, bool /*verify*/) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireIntegerOrEnumeration();
    if (m_kind == NodeKind::Enumeration) {
        RequireWritable();
        std::size_t index = 0;
        while (index < m_entries.size() && m_entries[index].value != value) ++index;
        // The search ran past the last entry, so the value belongs to none of them.
        if (index == m_entries.size())
            ORV_SDK_THROW(AccessException, "EnumEntry " + std::to_string(value) + " not present");
        // Asked at each write, because the list of entries is fixed at creation while their
        // availability may change with other features.
        if (!GenApi::IsAvailable(EntryAccessOf(m_entryNodes[index]))) {
            ORV_SDK_THROW(AccessException,
                          NamedText("EnumEntry " + m_entries[index].symbolic + " not available", m_name));
        }
        AravisError error;
        arv_gc_enumeration_set_int_value(ARV_GC_ENUMERATION(m_node), value, error.Slot());
        error.Check(Context("cannot write"));
        return;
    }
    RequireWritable();
    // Every write is checked against the camera's limits of the moment, which other features
    // may change (the offsets bound the width).
    IntegerState limits;
    AravisError minError;
    AravisError maxError;
    AravisError incError;
    // Limits, check and write happen under one lock, so another thread using these nodes cannot
    // change a feature between them.
    limits.min = arv_gc_integer_get_min(ARV_GC_INTEGER(m_node), minError.Slot());
    limits.max = arv_gc_integer_get_max(ARV_GC_INTEGER(m_node), maxError.Slot());
    limits.inc = arv_gc_integer_get_inc(ARV_GC_INTEGER(m_node), incError.Slot());
    minError.Check(Context("cannot read the minimum of"));
    maxError.Check(Context("cannot read the maximum of"));
    incError.Check(Context("cannot read the increment of"));
    // The same floor that GetIntegerInc applies, so the check uses the step that the application
    // was told.
    if (limits.inc < 1) limits.inc = 1;
    CheckIntegerWrite(value, limits, m_name);
    AravisError error;
    arv_gc_integer_set_value(ARV_GC_INTEGER(m_node), value, error.Slot());
    error.Check(Context("cannot write"));
}

// The limits of integer and float nodes: read under the device lock from an available node;
// a node without limits (a formula) reports its type's range.
template <typename Value, typename Read>
Value GigEVisionNode::ReadLimit(NodeKind kind, const char* kindName, Value withoutLimits, const char* what, Read read) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(kind, kindName);
    RequireAvailable();
    // Comes after the kind and availability checks, so a formula that is not available raises like
    // other nodes instead of reporting a range.
    if (!m_hasLimits) return withoutLimits;
    AravisError error;
    // The caller's function makes the Aravis call and fills the slot given to it, which keeps
    // locking, checks and error text in one place for both value types.
    const Value value = read(error.Slot());
    error.Check(Context(what));
    return value;
}

std::int64_t GigEVisionNode::GetIntegerMin() {
    // A formula such as IntSwissKnife reports the lowest 64-bit integer, -9223372036854775808, as
    // its minimum.
    return ReadLimit(NodeKind::Integer, "an integer", std::numeric_limits<std::int64_t>::min(),
                     "cannot read the minimum of",
                     [this](GError** error) { return arv_gc_integer_get_min(ARV_GC_INTEGER(m_node), error); });
}

std::int64_t GigEVisionNode::GetIntegerMax() {
    return ReadLimit(NodeKind::Integer, "an integer", std::numeric_limits<std::int64_t>::max(),
                     "cannot read the maximum of",
                     [this](GError** error) { return arv_gc_integer_get_max(ARV_GC_INTEGER(m_node), error); });
}

std::int64_t GigEVisionNode::GetIntegerInc() {
    const std::int64_t inc =
        ReadLimit(NodeKind::Integer, "an integer", std::int64_t{1}, "cannot read the increment of",
                  [this](GError** error) { return arv_gc_integer_get_inc(ARV_GC_INTEGER(m_node), error); });
    // An increment of 0 or less is no usable step, so callers see 1, which allows each integer in
    // the range.
    return inc < 1 ? 1 : inc;
}

double GigEVisionNode::GetFloat() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Float, "a float");
    RequireReadable();
    AravisError error;
    const double value = arv_gc_float_get_value(ARV_GC_FLOAT(m_node), error.Slot());
    error.Check(Context("cannot read"));
    return value;
}

// Follows the integer path of SetInteger, except that the increment is optional. Here too the
// verify argument has no effect.
void GigEVisionNode::SetFloat(double value, bool /*verify*/) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Float, "a float");
    RequireWritable();
    FloatState limits;
    AravisError minError;
    AravisError maxError;
    AravisError incError;
    limits.min = arv_gc_float_get_min(ARV_GC_FLOAT(m_node), minError.Slot());
    limits.max = arv_gc_float_get_max(ARV_GC_FLOAT(m_node), maxError.Slot());
    const double inc = arv_gc_float_get_inc(ARV_GC_FLOAT(m_node), incError.Slot());
    // A missing minimum or maximum stops the write, since the value could not be checked without
    // it.
    minError.Check(Context("cannot read the minimum of"));
    maxError.Check(Context("cannot read the maximum of"));
    // A failed or meaningless increment is no error here: many floats have none, and limits.inc
    // then keeps its initial state.
    if (!incError.IsSet() && IsIncrement(inc)) limits.inc = inc;
    CheckFloatWrite(value, limits, m_name);
    AravisError error;
    arv_gc_float_set_value(ARV_GC_FLOAT(m_node), value, error.Slot());
    error.Check(Context("cannot write"));
}

double GigEVisionNode::GetFloatMin() {
    // lowest() is the most negative double, while min() would be the smallest positive normal one
    // and so exclude zero and negative values.
    return ReadLimit(NodeKind::Float, "a float", std::numeric_limits<double>::lowest(), "cannot read the minimum of",
                     [this](GError** error) { return arv_gc_float_get_min(ARV_GC_FLOAT(m_node), error); });
}

double GigEVisionNode::GetFloatMax() {
    return ReadLimit(NodeKind::Float, "a float", std::numeric_limits<double>::max(), "cannot read the maximum of",
                     [this](GError** error) { return arv_gc_float_get_max(ARV_GC_FLOAT(m_node), error); });
}

// Answers false when the increment cannot be read, where GetFloatInc raises, so it can be used as
// a plain question beforehand. A wrong kind or an unavailable node still raises.
bool GigEVisionNode::HasFloatInc() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Float, "a float");
    RequireAvailable();
    if (!m_hasLimits) return false;
    AravisError error;
    const double inc = arv_gc_float_get_inc(ARV_GC_FLOAT(m_node), error.Slot());
    return !error.IsSet() && IsIncrement(inc);
}

double GigEVisionNode::GetFloatInc() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Float, "a float");
    RequireAvailable();
    // A formula has no increment to ask for, so it is refused before the Aravis call.
    if (!m_hasLimits) ORV_SDK_THROW(LogicalErrorException, NamedText("Node has no increment", m_name));
    AravisError error;
    const double inc = arv_gc_float_get_inc(ARV_GC_FLOAT(m_node), error.Slot());
    error.Check(Context("cannot read the increment of"));
    // Aravis may answer without an error and still mean that there is no increment, so the value
    // is judged too: 0 is refused, 0.5 is returned.
    if (!IsIncrement(inc)) ORV_SDK_THROW(LogicalErrorException, NamedText("Node has no increment", m_name));
    return inc;
}

bool GigEVisionNode::GetBoolean() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Boolean, "a boolean");
    RequireReadable();
    AravisError error;
    const bool value = arv_gc_boolean_get_value(ARV_GC_BOOLEAN(m_node), error.Slot());
    error.Check(Context("cannot read"));
    return value;
}

void GigEVisionNode::SetBoolean(bool value, bool /*verify*/) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Boolean, "a boolean");
    // A boolean has no limits to compare with, so access is the only condition before the write.
    RequireWritable();
    AravisError error;
    arv_gc_boolean_set_value(ARV_GC_BOOLEAN(m_node), value, error.Slot());
    error.Check(Context("cannot write"));
}

// Takes no lock, because the entries are filled in by Make before the node is handed out and are
// not changed afterwards. The reference is valid as long as the node.
const std::vector<EnumEntryInfo>& GigEVisionNode::GetEntries() const {
    RequireKind(NodeKind::Enumeration, "an enumeration");
    return m_entries;
}

GenApi::EAccessMode GigEVisionNode::GetEntryAccessMode(std::size_t index) const {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Enumeration, "an enumeration");
    // The index is a position in the list from GetEntries, not the entry's value: with three
    // entries, 0 to 2 are accepted.
    if (index >= m_entryNodes.size()) {
        ORV_SDK_THROW(LogicalErrorException,
                      NamedText("Entry index " + std::to_string(index) + " is out of range", m_name));
    }
    // The removal is tested first, as in AccessLocked, so a lost camera is not asked and its
    // entries count as not available.
    return m_state->removed.load() ? GenApi::NA : EntryAccessOf(m_entryNodes[index]);
}

}  // namespace OrvSdk::GigEVision
