// The generic node map that transports build their devices' features from: typed nodes with
// access modes and limits, checked writes, and one observer per map for what a camera does
// around each read and write. Nothing here knows a camera family or a transport.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <GenApi/Nodes.h>

#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk {

struct IntegerState {
    std::int64_t value = 0;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::int64_t inc = 1;
};

struct FloatState {
    double value = 0.0;
    double min = 0.0;
    double max = 0.0;
    std::optional<double> inc;
};

struct EnumerationState {
    std::vector<EnumEntryInfo> entries;
    std::vector<GenApi::EAccessMode> entryAccess;  // one per entry
    std::size_t current = 0;                       // index into entries
};

// Everything a node holds; also what a node map is built from. Only the part of the node's
// kind is meaningful.
struct NodeState {
    std::string name;
    NodeKind kind = NodeKind::Integer;
    GenApi::EAccessMode access = GenApi::RW;
    IntegerState integer;
    FloatState floating;
    bool boolean = false;
    EnumerationState enumeration;
    std::string unit;  // of an integer or float value, as a description names it; may be empty
};

class Node;

// What the owner of a node map does around the calls on its nodes. Called with the map's lock
// held; may raise an SDK exception to refuse the call, and may change other nodes of the map
// through Node::State().
class INodeObserver {
public:
    // Before a value is read.
    virtual void OnRead(const Node& node) = 0;
    // At every write call, before it is checked.
    virtual void OnWrite(const Node& node) = 0;
    // After a write was stored.
    virtual void OnWritten(Node& node) = 0;

protected:
    ~INodeObserver() = default;
};

class NodeMap;

class Node final : public INode {
public:
    Node(NodeMap& map, NodeState state);

    const std::string& GetName() const override;
    NodeKind GetKind() const override;
    GenApi::EAccessMode GetAccessMode() const override;

    std::int64_t GetInteger() override;
    void SetInteger(std::int64_t value, bool verify) override;
    std::int64_t GetIntegerMin() override;
    std::int64_t GetIntegerMax() override;
    std::int64_t GetIntegerInc() override;

    double GetFloat() override;
    void SetFloat(double value, bool verify) override;
    double GetFloatMin() override;
    double GetFloatMax() override;
    bool HasFloatInc() override;
    double GetFloatInc() override;

    bool GetBoolean() override;
    void SetBoolean(bool value, bool verify) override;

    const std::vector<EnumEntryInfo>& GetEntries() const override;
    GenApi::EAccessMode GetEntryAccessMode(std::size_t index) const override;

    // The node's state without checks or notifications, for the map's owner; the caller holds
    // the map's lock (NodeMap::Lock).
    NodeState& State() { return m_state; }
    const NodeState& State() const { return m_state; }

private:
    void RequireKind(NodeKind kind, const char* what) const;
    void RequireIntegerOrEnumeration() const;
    void RequireReadable() const;
    void RequireAvailable() const;
    void RequireWritable() const;
    void NotifyRead() const;
    void NotifyWrite() const;
    void NotifyWritten();
    void StoreInteger(std::int64_t value);
    void StoreEntry(std::int64_t value);
    void StoreFloat(double value);

    NodeMap& m_map;
    NodeState m_state;
};

class NodeMap {
public:
    explicit NodeMap(std::vector<NodeState> nodes);
    NodeMap(const NodeMap&) = delete;
    NodeMap& operator=(const NodeMap&) = delete;

    // nullptr when the map has no node of that name. The set of nodes never changes.
    Node* Find(const std::string& name);
    const Node* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

    // Set once, before the nodes are used; nullptr for none.
    void SetObserver(INodeObserver* observer) { m_observer = observer; }

    // One lock for the whole map: a write and the dependent changes it causes are seen
    // together by readers on other threads.
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock<std::mutex>(m_mutex); }

private:
    friend class Node;

    mutable std::mutex m_mutex;
    INodeObserver* m_observer = nullptr;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> m_nodes;
};

// The checks of a write against a feature's limits, with the texts of every transport:
// OutOfRangeException naming the value, the limit and the feature.
void CheckIntegerWrite(std::int64_t value, const IntegerState& integer, const std::string& name);
void CheckFloatWrite(double value, const FloatState& floating, const std::string& name);

// Increments count from the minimum.
bool IsOnIncrement(std::int64_t value, const IntegerState& integer);
bool IsOnIncrement(double value, const FloatState& floating);
// The largest value min + k * inc that does not exceed limit; min when none does.
std::int64_t FloorToIncrement(std::int64_t limit, std::int64_t min, std::int64_t inc);

// Texts of values as traces and messages show them: floats in their shortest form that reads
// back to the same number.
std::string FormatFloat(double value);
// The entry name of an enumeration value, or the number when the node has no such entry.
std::string FormatEntry(const std::vector<EnumEntryInfo>& entries, std::int64_t value);

}  // namespace OrvSdk
