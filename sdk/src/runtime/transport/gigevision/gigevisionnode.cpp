// The SDK's node over an Aravis GenICam node: kind from its Aravis type, access
// mode from its implemented, available and locked states, and every write checked here
// against the camera's current limits, with the texts the emulated cameras give.
#include "runtime/transport/gigevision/gigevisionnode.h"

#include <arv.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include <GenICam/GenericException.h>

#include "runtime/nodemap.h"
#include "runtime/transport/gigevision/araviserror.h"

namespace OrvSdk::GigEVision {
namespace {

// What KindOf learns from one look at an Aravis node. Make hands both values to the constructor,
// and hasLimits is consulted later only for integer and float nodes, in ReadLimit and the float
// increment calls.
struct KindOfNode {
    NodeKind kind;
    bool hasLimits;  // a formula has none: its range is that of its type
};

// The kind from the Aravis type behind the node. An enumeration is an integer to Aravis too,
// so it is asked first; a StructEntry, a bit field of a register, is an integer; a register
// that is no number or text (Register) has no kind here.
std::optional<KindOfNode> KindOf(ArvGcNode* node) {
    // Tested ahead of the kinds because a formula may be an integer or a float: either keeps its
    // own kind and only loses its limits.
    const bool hasLimits = !ARV_IS_GC_SWISS_KNIFE(node);
    if (ARV_IS_GC_ENUMERATION(node)) return KindOfNode{NodeKind::Enumeration, true};
    if (ARV_IS_GC_BOOLEAN(node)) return KindOfNode{NodeKind::Boolean, true};
    if (ARV_IS_GC_INTEGER(node)) return KindOfNode{NodeKind::Integer, hasLimits};
    if (ARV_IS_GC_FLOAT(node)) return KindOfNode{NodeKind::Float, hasLimits};
    if (ARV_IS_GC_STRING(node)) return KindOfNode{NodeKind::String, true};
    if (ARV_IS_GC_COMMAND(node)) return KindOfNode{NodeKind::Command, true};
    if (ARV_IS_GC_CATEGORY(node)) return KindOfNode{NodeKind::Category, true};
    // Make turns this into nullptr, which the device's FindNode then reports as a feature that
    // does not exist.
    return std::nullopt;
}

// Aravis answers null for no unit.
std::string UnitOf(ArvGcNode* node, NodeKind kind) {
    // Stays null for kinds other than Integer and Float; building a std::string from a null
    // pointer is undefined, hence the fallback to empty text at the end.
    const char* unit = nullptr;
    if (kind == NodeKind::Integer) unit = arv_gc_integer_get_unit(ARV_GC_INTEGER(node));
    if (kind == NodeKind::Float) unit = arv_gc_float_get_unit(ARV_GC_FLOAT(node));
    return unit != nullptr ? unit : "";
}

std::string NamedText(const std::string& text, const std::string& name) { return text + " : " + name; }

// NI, then NA, for a feature and an enumeration entry alike; none when the feature is offered.
std::optional<GenApi::EAccessMode> UnofferedAccessOf(ArvGcFeatureNode* feature) {
    // Asked first because an unimplemented feature must come out as NI, and availability is then
    // of no interest. A failed read proves neither, so it counts as NA and not as NI.
    AravisError implementedError;
    const bool implemented = arv_gc_feature_node_is_implemented(feature, implementedError.Slot());
    if (implementedError.IsSet()) return GenApi::NA;
    if (!implemented) return GenApi::NI;
    AravisError availableError;
    const bool available = arv_gc_feature_node_is_available(feature, availableError.Slot());
    if (availableError.IsSet() || !available) return GenApi::NA;
    return std::nullopt;
}

// What the description allows now, where the feature is offered: a locked feature cannot be
// written.
GenApi::EAccessMode AccessOf(ArvGcNode* node) {
    ArvGcFeatureNode* feature = ARV_GC_FEATURE_NODE(node);
    if (const std::optional<GenApi::EAccessMode> unoffered = UnofferedAccessOf(feature)) return *unoffered;
    // Each question gets its own error holder, so a failure here cannot be mistaken for one of
    // another call. A lock state that cannot be read is treated below as locked.
    AravisError lockedError;
    const bool locked = arv_gc_feature_node_is_locked(feature, lockedError.Slot());
    switch (arv_gc_feature_node_get_actual_access_mode(feature)) {
    case ARV_GC_ACCESS_MODE_RO:
        return GenApi::RO;
    case ARV_GC_ACCESS_MODE_WO:
        // A write-only feature that is locked can be neither read nor written, so nothing is left
        // of it: NA. A read-write one keeps its reading half: RW and locked gives RO.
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
    // The mode found by UnofferedAccessOf wins (NI or NA); only an empty answer, meaning the entry
    // is offered, becomes RO.
    return UnofferedAccessOf(ARV_GC_FEATURE_NODE(entry)).value_or(GenApi::RO);
}

// Aravis answers a float without an increment with 0 or the smallest double.
bool IsIncrement(double inc) { return std::isfinite(inc) && inc > DBL_MIN; }

}  // namespace

// Runs with the state's mutex already held by the device's FindNode or GetFeatureNames, so it must
// not call a method that takes the lock. Unit, category members and enumeration entries are
// gathered here once, which lets their getters answer later without asking Aravis.
std::unique_ptr<GigEVisionNode> GigEVisionNode::Make(ArvGcNode* node, std::shared_ptr<DeviceState> state) {
    // A name unknown to the description arrives here as null. The device keeps the nullptr answer
    // under that name and does not ask again.
    if (node == nullptr || !ARV_IS_GC_FEATURE_NODE(node)) return nullptr;
    const std::optional<KindOfNode> kind = KindOf(node);
    if (!kind) return nullptr;
    // The state is moved away here; from this point it is reached only through the new node, as
    // Context does below.
    std::unique_ptr<GigEVisionNode> made(new GigEVisionNode(node, kind->kind, kind->hasLimits, std::move(state)));
    made->m_unit = UnitOf(node, kind->kind);
    if (kind->kind == NodeKind::Category) {
        // The names are copied as text, not resolved to nodes. GetFeatureNames looks each one up
        // itself and skips those for which Make gives nullptr.
        for (const GSList* item = arv_gc_category_get_features(ARV_GC_CATEGORY(node)); item != nullptr;
             item = item->next) {
            made->m_categoryFeatures.emplace_back(static_cast<const char*>(item->data));
        }
    }
    if (kind->kind != NodeKind::Enumeration) return made;
    // Fills two parallel lists: m_entries[i] describes the entry whose Aravis node is
    // m_entryNodes[i]. SetInteger and GetEntryAccessMode rely on equal indexes, so both must grow
    // together.
    for (const GSList* item = arv_gc_enumeration_get_entries(ARV_GC_ENUMERATION(node)); item != nullptr;
         item = item->next) {
        auto* entry = static_cast<ArvGcNode*>(item->data);
        AravisError error;
        const std::int64_t value = arv_gc_enum_entry_get_value(ARV_GC_ENUM_ENTRY(entry), error.Slot());
        // One unreadable entry fails the whole node. The exception leaves before the device stores
        // anything under this name, so a later lookup tries again.
        error.Check(made->Context("cannot read an entry of"));
        made->m_entries.push_back(EnumEntryInfo{arv_gc_feature_node_get_name(ARV_GC_FEATURE_NODE(entry)), value});
        made->m_entryNodes.push_back(entry);
    }
    return made;
}

// Needs a non-null feature node, which Make has checked, since the name is read from it at once.
// The Aravis node is kept as a plain pointer without a reference; the device therefore clears its
// nodes before it releases the Aravis device.
GigEVisionNode::GigEVisionNode(ArvGcNode* node, NodeKind kind, bool hasLimits, std::shared_ptr<DeviceState> state)
    : m_node(node),
      m_kind(kind),
      m_hasLimits(hasLimits),
      m_name(arv_gc_feature_node_get_name(ARV_GC_FEATURE_NODE(node))),
      m_state(std::move(state)) {}

// Answered without the lock, like the kind and the unit: these are set while the node is made and
// do not change here afterwards.
const std::string& GigEVisionNode::GetName() const { return m_name; }

NodeKind GigEVisionNode::GetKind() const { return m_kind; }

std::string GigEVisionNode::GetUnit() const { return m_unit; }

GenApi::EAccessMode GigEVisionNode::GetAccessMode() const {
    // The mutex is not recursive. Methods that already hold it must call AccessLocked, as the
    // Require checks do; calling this one would deadlock.
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return AccessLocked();
}

// A removed camera answers nothing: asking would only wait for the control channel's timeouts.
GenApi::EAccessMode GigEVisionNode::AccessLocked() const {
    return m_state->removed.load() ? GenApi::NA : AccessOf(m_node);
}

// Joins the parts with single spaces, so an action must read on into the feature's name: "cannot
// read the minimum of" and Width give "The device 1234 cannot read the minimum of Width".
std::string GigEVisionNode::Context(const char* action) const {
    return "The device " + m_state->serialNumber + " " + action + " " + m_name;
}

// The article belongs to the argument: "a float" gives "Node is not a float : Width". Callers
// check the kind before they cast the node to its Aravis type.
void GigEVisionNode::RequireKind(NodeKind kind, const char* what) const {
    if (m_kind != kind) ORV_SDK_THROW(LogicalErrorException, NamedText(std::string("Node is not ") + what, m_name));
}

// An enumeration's value is an integer, so GetInteger and SetInteger accept both kinds. The limit
// getters do not: they insist on Integer.
void GigEVisionNode::RequireIntegerOrEnumeration() const {
    if (m_kind != NodeKind::Integer && m_kind != NodeKind::Enumeration) {
        ORV_SDK_THROW(LogicalErrorException, NamedText("Node is not an integer", m_name));
    }
}

void GigEVisionNode::RequireReadable() const {
    // Comes before the access check because AccessLocked answers NA for a removed camera, and the
    // error would then speak of access instead of the removal.
    m_state->RequirePresent();
    if (!GenApi::IsReadable(AccessLocked())) ORV_SDK_THROW(AccessException, NamedText("Node is not readable", m_name));
}

// Weaker than readable or writable, and enough for limits: a locked RW feature counts as RO, so
// its minimum can still be asked while a write is refused.
void GigEVisionNode::RequireAvailable() const {
    m_state->RequirePresent();
    if (!GenApi::IsAvailable(AccessLocked()))
        ORV_SDK_THROW(AccessException, NamedText("Node is not available", m_name));
}

void GigEVisionNode::RequireWritable() const {
    m_state->RequirePresent();
    if (!GenApi::IsWritable(AccessLocked())) ORV_SDK_THROW(AccessException, NamedText("Node is not writable", m_name));
}

// One Aravis call that reports through a GError: its result, or the SDK exception
// "<device> <what> <feature>: <Aravis's message>".
template <typename Call>
auto GigEVisionNode::Checked(const char* what, Call call) const {
    // Every call starts with a fresh error, as GLib expects an empty GError slot. The two branches
    // exist because a void result cannot be stored, while a value must be held until the error has
    // been checked.
    AravisError error;
    if constexpr (std::is_void_v<decltype(call(error.Slot()))>) {
        call(error.Slot());
        error.Check(Context(what));
    } else {
        const auto value = call(error.Slot());
        error.Check(Context(what));
        return value;
    }
}

// The limits as the camera reports them now (other features may change them: the offsets bound
// the width); with the state's lock held.
std::int64_t GigEVisionNode::IntegerMinLocked() const {
    return Checked("cannot read the minimum of",
                   [this](GError** error) { return arv_gc_integer_get_min(ARV_GC_INTEGER(m_node), error); });
}

std::int64_t GigEVisionNode::IntegerMaxLocked() const {
    return Checked("cannot read the maximum of",
                   [this](GError** error) { return arv_gc_integer_get_max(ARV_GC_INTEGER(m_node), error); });
}

// Below 1 (no step given) is a step of 1.
std::int64_t GigEVisionNode::IntegerIncLocked() const {
    // A failed read raises here, unlike in FloatIncLocked, so SetInteger stops before it writes
    // anything.
    const std::int64_t inc = Checked("cannot read the increment of", [this](GError** error) {
        return arv_gc_integer_get_inc(ARV_GC_INTEGER(m_node), error);
    });
    return inc < 1 ? 1 : inc;
}

double GigEVisionNode::FloatMinLocked() const {
    return Checked("cannot read the minimum of",
                   [this](GError** error) { return arv_gc_float_get_min(ARV_GC_FLOAT(m_node), error); });
}

double GigEVisionNode::FloatMaxLocked() const {
    return Checked("cannot read the maximum of",
                   [this](GError** error) { return arv_gc_float_get_max(ARV_GC_FLOAT(m_node), error); });
}

// A float's increment is optional: none when the camera gives none it can read.
std::optional<double> GigEVisionNode::FloatIncLocked() const {
    // Goes around Checked on purpose: a failed read means "no increment" here and must not raise,
    // or SetFloat would refuse features that have no step.
    AravisError error;
    const double inc = arv_gc_float_get_inc(ARV_GC_FLOAT(m_node), error.Slot());
    if (error.IsSet() || !IsIncrement(inc)) return std::nullopt;
    return inc;
}

// The limits of integer and float nodes: read under the device lock from an available node;
// a node without limits (a formula) reports its type's range.
template <typename Value, typename Read>
Value GigEVisionNode::ReadLimit(NodeKind kind, const char* kindName, Value withoutLimits, Read read) {
    // The lock is held through the read, as the Locked functions require. The kind is checked
    // before the member function is called, because that function casts the node to its Aravis
    // type. Even a formula, whose range is fixed, must be available.
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(kind, kindName);
    RequireAvailable();
    return m_hasLimits ? (this->*read)() : withoutLimits;
}

std::int64_t GigEVisionNode::GetInteger() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireIntegerOrEnumeration();
    RequireReadable();
    return Checked("cannot read", [this](GError** error) {
        // For an enumeration this is the value of the current entry, not its index; CurrentLayout
        // compares it with the values from GetEntries to find the symbolic name.
        return m_kind == NodeKind::Enumeration ? arv_gc_enumeration_get_int_value(ARV_GC_ENUMERATION(m_node), error)
                                               : arv_gc_integer_get_value(ARV_GC_INTEGER(m_node), error);
    });
}

// Enumerations and integers part ways here: the first are checked against their entries, the
// second against limits. Both checks and the write happen under one lock, so no other node of this
// device can change the conditions in between.
void GigEVisionNode::SetInteger(std::int64_t value, bool /*verify*/) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireIntegerOrEnumeration();
    RequireWritable();
    if (m_kind == NodeKind::Enumeration) {
        // Searches by value; if two entries share one, the first decides the availability check.
        // An index equal to the size means that nothing matched.
        std::size_t index = 0;
        while (index < m_entries.size() && m_entries[index].value != value) ++index;
        if (index == m_entries.size())
            ORV_SDK_THROW(AccessException, "EnumEntry " + std::to_string(value) + " not present");
        // Tests for available and not for writable, because EntryAccessOf answers RO at best.
        if (!GenApi::IsAvailable(EntryAccessOf(m_entryNodes[index]))) {
            ORV_SDK_THROW(AccessException,
                          NamedText("EnumEntry " + m_entries[index].symbolic + " not available", m_name));
        }
        Checked("cannot write", [this, value](GError** error) {
            arv_gc_enumeration_set_int_value(ARV_GC_ENUMERATION(m_node), value, error);
        });
        return;
    }
    // Every write is checked against the camera's limits of the moment.
    IntegerState limits;
    // Read afresh for each write and not kept, at the price of up to three camera reads.
    limits.min = IntegerMinLocked();
    limits.max = IntegerMaxLocked();
    limits.inc = IntegerIncLocked();
    // Has to raise for a value it refuses, since the write follows without another condition.
    CheckIntegerWrite(value, limits, m_name);
    Checked("cannot write",
            [this, value](GError** error) { arv_gc_integer_set_value(ARV_GC_INTEGER(m_node), value, error); });
}

// A formula answers the lowest 64-bit value, -9223372036854775808, without a limit read.
std::int64_t GigEVisionNode::GetIntegerMin() {
    return ReadLimit(NodeKind::Integer, "an integer", std::numeric_limits<std::int64_t>::min(),
                     &GigEVisionNode::IntegerMinLocked);
}

std::int64_t GigEVisionNode::GetIntegerMax() {
    return ReadLimit(NodeKind::Integer, "an integer", std::numeric_limits<std::int64_t>::max(),
                     &GigEVisionNode::IntegerMaxLocked);
}

std::int64_t GigEVisionNode::GetIntegerInc() {
    // The same 1 that IntegerIncLocked gives for a missing step, so callers can divide by the
    // result.
    return ReadLimit(NodeKind::Integer, "an integer", std::int64_t{1}, &GigEVisionNode::IntegerIncLocked);
}

double GigEVisionNode::GetFloat() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Float, "a float");
    RequireReadable();
    return Checked("cannot read",
                   [this](GError** error) { return arv_gc_float_get_value(ARV_GC_FLOAT(m_node), error); });
}

void GigEVisionNode::SetFloat(double value, bool /*verify*/) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Float, "a float");
    RequireWritable();
    FloatState limits;
    limits.min = FloatMinLocked();
    limits.max = FloatMaxLocked();
    // Without a usable increment the field keeps FloatState's own default.
    if (const std::optional<double> inc = FloatIncLocked()) limits.inc = *inc;
    CheckFloatWrite(value, limits, m_name);
    Checked("cannot write",
            [this, value](GError** error) { arv_gc_float_set_value(ARV_GC_FLOAT(m_node), value, error); });
}

double GigEVisionNode::GetFloatMin() {
    // lowest() is the most negative double; min() would be the smallest positive normal one, about
    // 2.2e-308, and would shut out zero and negative values.
    return ReadLimit(NodeKind::Float, "a float", std::numeric_limits<double>::lowest(),
                     &GigEVisionNode::FloatMinLocked);
}

double GigEVisionNode::GetFloatMax() {
    return ReadLimit(NodeKind::Float, "a float", std::numeric_limits<double>::max(), &GigEVisionNode::FloatMaxLocked);
}

bool GigEVisionNode::HasFloatInc() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Float, "a float");
    RequireAvailable();
    // The short circuit keeps a formula from being asked for an increment. A failed read also
    // answers false.
    return m_hasLimits && FloatIncLocked().has_value();
}

double GigEVisionNode::GetFloatInc() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Float, "a float");
    RequireAvailable();
    if (!m_hasLimits) ORV_SDK_THROW(LogicalErrorException, NamedText("Node has no increment", m_name));
    // Uses Checked and not FloatIncLocked, so that a failed read reaches the caller with Aravis's
    // message; only an answer such as 0 is reported as having no increment.
    const double inc = Checked("cannot read the increment of",
                               [this](GError** error) { return arv_gc_float_get_inc(ARV_GC_FLOAT(m_node), error); });
    if (!IsIncrement(inc)) ORV_SDK_THROW(LogicalErrorException, NamedText("Node has no increment", m_name));
    return inc;
}

bool GigEVisionNode::GetBoolean() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Boolean, "a boolean");
    RequireReadable();
    // A gboolean is an int, so it is compared with 0 to give a true bool.
    return Checked("cannot read",
                   [this](GError** error) { return arv_gc_boolean_get_value(ARV_GC_BOOLEAN(m_node), error) != 0; });
}

void GigEVisionNode::SetBoolean(bool value, bool /*verify*/) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Boolean, "a boolean");
    RequireWritable();
    Checked("cannot write",
            [this, value](GError** error) { arv_gc_boolean_set_value(ARV_GC_BOOLEAN(m_node), value, error); });
}

// Takes no lock, as the list is filled in Make and left alone afterwards. The reference lasts as
// long as the node.
const std::vector<EnumEntryInfo>& GigEVisionNode::GetEntries() const {
    RequireKind(NodeKind::Enumeration, "an enumeration");
    return m_entries;
}

GenApi::EAccessMode GigEVisionNode::GetEntryAccessMode(std::size_t index) const {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Enumeration, "an enumeration");
    // With 3 entries, index 2 is the last one accepted and 3 raises.
    if (index >= m_entryNodes.size()) {
        ORV_SDK_THROW(LogicalErrorException,
                      NamedText("Entry index " + std::to_string(index) + " is out of range", m_name));
    }
    // Like AccessLocked, a removed camera gives NA here and no exception.
    return m_state->removed.load() ? GenApi::NA : EntryAccessOf(m_entryNodes[index]);
}

std::string GigEVisionNode::GetString() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::String, "a string");
    RequireReadable();
    const char* value = Checked(
        "cannot read", [this](GError** error) { return arv_gc_string_get_value(ARV_GC_STRING(m_node), error); });
    // The text is copied into the returned string before the lock is released, so a later call on
    // the node cannot change it under the caller.
    return value != nullptr ? value : "";
}

void GigEVisionNode::SetString(const std::string& value, bool /*verify*/) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::String, "a string");
    RequireWritable();
    // Asked before each write, because CheckStringWrite needs the limit of the moment.
    const std::int64_t maxLength = Checked("cannot read the maximum length of", [this](GError** error) {
        return arv_gc_string_get_max_length(ARV_GC_STRING(m_node), error);
    });
    CheckStringWrite(value, maxLength, m_name);
    Checked("cannot write",
            [this, &value](GError** error) { arv_gc_string_set_value(ARV_GC_STRING(m_node), value.c_str(), error); });
}

std::int64_t GigEVisionNode::GetStringMaxLength() {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::String, "a string");
    // Availability is enough: a read-only text can still tell its maximum length.
    RequireAvailable();
    return Checked("cannot read the maximum length of",
                   [this](GError** error) { return arv_gc_string_get_max_length(ARV_GC_STRING(m_node), error); });
}

void GigEVisionNode::Execute(bool /*verify*/) {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    RequireKind(NodeKind::Command, "a command");
    // A command is often write-only, and AccessOf turns a locked one into NA, so it is refused
    // here. Nothing below waits for the command to finish.
    RequireWritable();
    Checked("cannot execute", [this](GError** error) { arv_gc_command_execute(ARV_GC_COMMAND(m_node), error); });
}

// Must stay without the lock: the device's GetFeatureNames calls it while holding the same mutex.
const std::vector<std::string>& GigEVisionNode::GetCategoryFeatures() const {
    RequireKind(NodeKind::Category, "a category");
    return m_categoryFeatures;
}

}  // namespace OrvSdk::GigEVision
