// The generic node map: kind and access checks, range and increment checks, and the observer
// calls around reads and writes. Transport-independent.
#include "runtime/nodemap.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <GenICam/GenericException.h>

namespace OrvSdk {

namespace {

// Builds the common tail of the messages, so a text "Node is not readable" on node "Gain" reads
// "Node is not readable : Gain".
std::string NamedText(const std::string& text, const std::string& name) { return text + " : " + name; }

}  // namespace

// The difference of two in-range values always fits the unsigned type, whatever the signs.
bool IsOnIncrement(std::int64_t value, const IntegerState& integer) {
    // Expects value >= min, which the range check in CheckIntegerWrite has already settled. With
    // min -3 and inc 4, value 5 gives offset 8 and passes, while 4 gives offset 7, remainder 3,
    // and fails.
    const std::uint64_t offset = static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(integer.min);
    return offset % static_cast<std::uint64_t>(integer.inc) == 0;
}

// Counts the steps from the minimum and accepts a count that is nearly whole, because decimal
// increments are rarely exact in binary: with min 0 and inc 0.1, the value 0.3 yields about
// 2.9999999999999996 steps and must still pass. The tolerance is relative above one step, since
// the rounding error of the division grows with the quotient. A node without an increment accepts
// every value.
bool IsOnIncrement(double value, const FloatState& floating) {
    if (!floating.inc) return true;
    const double steps = (value - floating.min) / *floating.inc;
    return std::fabs(steps - std::round(steps)) <= 1e-9 * std::fmax(1.0, std::fabs(steps));
}

// Integer division drops the incomplete last step: limit 1000, min 16 and inc 32 give span 984, 30
// whole steps and the result 976. The sums run in unsigned arithmetic so that a negative min with
// a large limit cannot overflow.
std::int64_t FloorToIncrement(std::int64_t limit, std::int64_t min, std::int64_t inc) {
    if (limit <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(limit) - static_cast<std::uint64_t>(min);
    const std::uint64_t step = static_cast<std::uint64_t>(inc);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + span / step * step);
}

std::string FormatFloat(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[32];
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    // The shortest form of a double needs at most 24 characters, which the buffer holds.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The first entry with the value wins, as in StoreEntry, but an unknown value is turned into its
// digits here instead of raising an exception, so messages can show any value.
std::string FormatEntry(const std::vector<EnumEntryInfo>& entries, std::int64_t value) {
    for (const EnumEntryInfo& entry : entries) {
        if (entry.value == value) return entry.symbolic;
    }
    return std::to_string(value);
}

// Limits are inclusive, and the first check that fails decides the message.
void CheckIntegerWrite(std::int64_t value, const IntegerState& integer, const std::string& name) {
    const std::string text = std::to_string(value);
    if (value > integer.max) {
        ORV_SDK_THROW(
            OutOfRangeException,
            NamedText("Value " + text + " must be smaller than or equal to Max = " + std::to_string(integer.max),
                      name));
    }
    if (value < integer.min) {
        ORV_SDK_THROW(
            OutOfRangeException,
            NamedText("Value " + text + " must be greater than or equal to Min = " + std::to_string(integer.min),
                      name));
    }
    // Must follow the check against min: below it the unsigned offset would wrap around and its
    // remainder would mean nothing. Max itself can fail here, for example min 0, max 10, inc 4,
    // where 8 is the highest value accepted.
    if (!IsOnIncrement(value, integer)) {
        ORV_SDK_THROW(OutOfRangeException,
                      NamedText("Value " + text + " must be a multiple of the increment " +
                                    std::to_string(integer.inc) + " starting at " + std::to_string(integer.min),
                                name));
    }
}

void CheckFloatWrite(double value, const FloatState& floating, const std::string& name) {
    const std::string text = FormatFloat(value);
    // NaN compares false with every limit and would slip through the range checks.
    if (std::isnan(value)) ORV_SDK_THROW(OutOfRangeException, NamedText("Value " + text + " is not a number", name));
    if (value > floating.max) {
        ORV_SDK_THROW(
            OutOfRangeException,
            NamedText("Value " + text + " must be smaller than or equal to Max = " + FormatFloat(floating.max), name));
    }
    if (value < floating.min) {
        ORV_SDK_THROW(
            OutOfRangeException,
            NamedText("Value " + text + " must be greater than or equal to Min = " + FormatFloat(floating.min), name));
    }
    // The value is only tested, not rounded to the nearest step; StoreFloat keeps it exactly as
    // the caller gave it.
    if (!IsOnIncrement(value, floating)) {
        ORV_SDK_THROW(OutOfRangeException,
                      NamedText("Value " + text + " must be a multiple of the increment " + FormatFloat(*floating.inc) +
                                    " starting at " + FormatFloat(floating.min),
                                name));
    }
}

// Length counts bytes, not characters, so multi-byte text reaches the limit sooner. A negative
// maxLength is raised to 0 before the cast, which leaves only the empty string acceptable; cast
// directly, -1 would become a huge limit.
void CheckStringWrite(const std::string& value, std::int64_t maxLength, const std::string& name) {
    if (static_cast<std::uint64_t>(value.size()) > static_cast<std::uint64_t>(std::max<std::int64_t>(maxLength, 0))) {
        ORV_SDK_THROW(OutOfRangeException,
                      NamedText("Value of " + std::to_string(value.size()) +
                                    " bytes must be no longer than the maximum length " + std::to_string(maxLength),
                                name));
    }
}

// Only stores the reference to the map: NodeMap's constructor creates its nodes while the map is
// still being filled, so nothing may be looked up through it here.
Node::Node(NodeMap& map, NodeState state) : m_map(map), m_state(std::move(state)) {}

const std::string& Node::GetName() const {
    return m_state.name;  // fixed for the node's life
}

NodeKind Node::GetKind() const {
    return m_state.kind;  // fixed for the node's life
}

GenApi::EAccessMode Node::GetAccessMode() const {
    // Unlike name and kind, the access mode can change through State(), so it is read under the
    // lock.
    const auto lock = m_map.Lock();
    return m_state.access;
}

std::string Node::GetUnit() const {
    return m_state.unit;  // fixed for the node's life
}

// Reads only the fixed kind, so it is also usable without the map's lock, as GetEntries and
// GetCategoryFeatures do. The what text brings its own article, such as "a float".
void Node::RequireKind(NodeKind kind, const char* what) const {
    if (m_state.kind != kind)
        ORV_SDK_THROW(LogicalErrorException, NamedText(std::string("Node is not ") + what, m_state.name));
}

// Enumerations share GetInteger and SetInteger with integer nodes, but not the limit getters,
// which insist on NodeKind::Integer.
void Node::RequireIntegerOrEnumeration() const {
    if (m_state.kind != NodeKind::Integer && m_state.kind != NodeKind::Enumeration) {
        ORV_SDK_THROW(LogicalErrorException, NamedText("Node is not an integer", m_state.name));
    }
}

// The three access checks read a mode that may change, so the caller must already hold the map's
// lock.
void Node::RequireReadable() const {
    if (!GenApi::IsReadable(m_state.access))
        ORV_SDK_THROW(AccessException, NamedText("Node is not readable", m_state.name));
}

// Weaker than readable: limits can be asked of a write-only node too.
void Node::RequireAvailable() const {
    if (!GenApi::IsAvailable(m_state.access))
        ORV_SDK_THROW(AccessException, NamedText("Node is not available", m_state.name));
}

void Node::RequireWritable() const {
    if (!GenApi::IsWritable(m_state.access))
        ORV_SDK_THROW(AccessException, NamedText("Node is not writable", m_state.name));
}

// The observer runs under the map's lock, and that mutex is not recursive: calling a locking
// getter or setter of the same map from it would deadlock, so it has to go through State(). An
// exception it raises passes to the caller and the lock is released on the way.
void Node::NotifyRead() const {
    if (m_map.m_observer != nullptr) m_map.m_observer->OnRead(*this);
}

void Node::NotifyWrite() const {
    if (m_map.m_observer != nullptr) m_map.m_observer->OnWrite(*this);
}

// By now the new value is stored, so an exception from OnWritten reaches the caller without
// undoing the write.
void Node::NotifyWritten() {
    if (m_map.m_observer != nullptr) m_map.m_observer->OnWritten(*this);
}

std::int64_t Node::GetInteger() {
    const auto lock = m_map.Lock();
    RequireIntegerOrEnumeration();
    RequireReadable();
    // Comes before the value is fetched, so whatever the observer updates in OnRead is what the
    // caller gets.
    NotifyRead();
    if (m_state.kind == NodeKind::Enumeration) return m_state.enumeration.entries.at(m_state.enumeration.current).value;
    return m_state.integer.value;
}

// Every write is checked, verified or not: the camera cannot hold a value outside its limits,
// and the image size derives from these values.
void Node::SetInteger(std::int64_t value, bool /*verify*/) {
    const auto lock = m_map.Lock();
    RequireIntegerOrEnumeration();
    // Precedes the access check on purpose of order: the observer sees refused attempts as well,
    // and an access mode it changes here already counts for RequireWritable.
    NotifyWrite();
    RequireWritable();
    if (m_state.kind == NodeKind::Enumeration) {
        StoreEntry(value);
    } else {
        StoreInteger(value);
    }
    // Reached only when the store succeeded; a value equal to the old one is notified too.
    NotifyWritten();
}

// Checks before assigning, so a refused value leaves the old one in place.
void Node::StoreInteger(std::int64_t value) {
    CheckIntegerWrite(value, m_state.integer, m_state.name);
    m_state.integer.value = value;
}

// Keeps the index of the entry, not its value. The first entry with the value decides: if it is
// not available the write fails without looking further, and current stays unchanged on either
// failure.
void Node::StoreEntry(std::int64_t value) {
    EnumerationState& enumeration = m_state.enumeration;
    for (std::size_t index = 0; index < enumeration.entries.size(); ++index) {
        if (enumeration.entries[index].value != value) continue;
        if (!GenApi::IsAvailable(enumeration.entryAccess[index])) {
            ORV_SDK_THROW(
                AccessException,
                NamedText("EnumEntry " + enumeration.entries[index].symbolic + " not available", m_state.name));
        }
        enumeration.current = index;
        return;
    }
    ORV_SDK_THROW(AccessException, "EnumEntry " + std::to_string(value) + " not present");
}

// Reading a limit does not notify the observer, here and in the other limit getters.
std::int64_t Node::GetIntegerMin() {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Integer, "an integer");
    RequireAvailable();
    return m_state.integer.min;
}

std::int64_t Node::GetIntegerMax() {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Integer, "an integer");
    RequireAvailable();
    return m_state.integer.max;
}

std::int64_t Node::GetIntegerInc() {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Integer, "an integer");
    RequireAvailable();
    return m_state.integer.inc;
}

double Node::GetFloat() {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Float, "a float");
    RequireReadable();
    NotifyRead();
    return m_state.floating.value;
}

// Takes the same steps in the same order as SetInteger.
void Node::SetFloat(double value, bool /*verify*/) {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Float, "a float");
    NotifyWrite();
    RequireWritable();
    StoreFloat(value);
    NotifyWritten();
}

void Node::StoreFloat(double value) {
    CheckFloatWrite(value, m_state.floating, m_state.name);
    m_state.floating.value = value;
}

double Node::GetFloatMin() {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Float, "a float");
    RequireAvailable();
    return m_state.floating.min;
}

double Node::GetFloatMax() {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Float, "a float");
    RequireAvailable();
    return m_state.floating.max;
}

bool Node::HasFloatInc() {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Float, "a float");
    RequireAvailable();
    return m_state.floating.inc.has_value();
}

double Node::GetFloatInc() {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Float, "a float");
    RequireAvailable();
    // Callers ask HasFloatInc first; an absent increment is an error here rather than a zero that
    // could end up as a divisor.
    if (!m_state.floating.inc) ORV_SDK_THROW(LogicalErrorException, NamedText("Node has no increment", m_state.name));
    return *m_state.floating.inc;
}

bool Node::GetBoolean() {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Boolean, "a boolean");
    RequireReadable();
    NotifyRead();
    return m_state.boolean;
}

void Node::SetBoolean(bool value, bool /*verify*/) {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Boolean, "a boolean");
    NotifyWrite();
    RequireWritable();
    // Both values are valid, so there is no limit check between the access check and the store.
    m_state.boolean = value;
    NotifyWritten();
}

// Hands out a reference without locking, which holds only as long as nobody alters the entries
// through State(). Their access modes do vary and are read under the lock by GetEntryAccessMode.
const std::vector<EnumEntryInfo>& Node::GetEntries() const {
    RequireKind(NodeKind::Enumeration, "an enumeration");
    return m_state.enumeration.entries;  // fixed for the node's life
}

GenApi::EAccessMode Node::GetEntryAccessMode(std::size_t index) const {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Enumeration, "an enumeration");
    if (index >= m_state.enumeration.entryAccess.size()) {
        ORV_SDK_THROW(LogicalErrorException,
                      NamedText("Entry index " + std::to_string(index) + " is out of range", m_state.name));
    }
    return m_state.enumeration.entryAccess[index];
}

std::string Node::GetString() {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::String, "a string");
    RequireReadable();
    NotifyRead();
    // Returns a copy made while the lock is held, so a later write cannot disturb the caller's
    // string.
    return m_state.text.value;
}

void Node::SetString(const std::string& value, bool /*verify*/) {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::String, "a string");
    NotifyWrite();
    RequireWritable();
    CheckStringWrite(value, m_state.text.maxLength, m_state.name);
    m_state.text.value = value;
    NotifyWritten();
}

std::int64_t Node::GetStringMaxLength() {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::String, "a string");
    RequireAvailable();
    return m_state.text.maxLength;
}

// Stores nothing: what a command does has to happen in the observer's OnWrite and OnWritten.
// Without an observer only the checks run.
void Node::Execute(bool /*verify*/) {
    const auto lock = m_map.Lock();
    RequireKind(NodeKind::Command, "a command");
    NotifyWrite();
    RequireWritable();
    NotifyWritten();
}

const std::vector<std::string>& Node::GetCategoryFeatures() const {
    RequireKind(NodeKind::Category, "a category");
    return m_state.categoryFeatures;  // fixed for the node's life
}

NodeMap::NodeMap(std::vector<NodeState> nodes) {
    for (NodeState& state : nodes) {
        // Copied first because state is moved into the node in the same call that takes the key,
        // and the order in which arguments are evaluated is not specified. When two states share a
        // name, emplace keeps the first and drops the second.
        std::string name = state.name;
        m_nodes.emplace(std::move(name), std::make_unique<Node>(*this, std::move(state)));
    }
}

// Needs no lock because nodes are added only in the constructor. The map keeps ownership, and the
// pointer stays valid for as long as the map lives.
Node* NodeMap::Find(const std::string& name) {
    const auto found = m_nodes.find(name);
    return found == m_nodes.end() ? nullptr : found->second.get();
}

const Node* NodeMap::Find(const std::string& name) const {
    const auto found = m_nodes.find(name);
    return found == m_nodes.end() ? nullptr : found->second.get();
}

// Names come out in the sorted order of the std::map, not in the order the nodes were given.
std::vector<std::string> NodeMap::Names() const {
    std::vector<std::string> names;
    names.reserve(m_nodes.size());
    for (const auto& node : m_nodes) names.push_back(node.first);
    return names;
}

}  // namespace OrvSdk
