// A transport's node as the device facade hands it out: every write call of the node's kind
// is traced ("SetValue <serial> <feature> <value>", "Execute <serial> <feature>") before it
// reaches the transport, whatever the transport and whether the write then succeeds;
// everything else passes straight through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/trace.h"
#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk {

class TracedNode final : public INode {
public:
    TracedNode(INode& node, Trace& trace, const std::string& serial) : m_node(node), m_trace(trace), m_serial(serial) {}

    const std::string& GetName() const override { return m_node.GetName(); }
    NodeKind GetKind() const override { return m_node.GetKind(); }
    GenApi::EAccessMode GetAccessMode() const override { return m_node.GetAccessMode(); }
    std::string GetUnit() const override { return m_node.GetUnit(); }

    std::int64_t GetInteger() override { return m_node.GetInteger(); }
    void SetInteger(std::int64_t value, bool verify) override;
    std::int64_t GetIntegerMin() override { return m_node.GetIntegerMin(); }
    std::int64_t GetIntegerMax() override { return m_node.GetIntegerMax(); }
    std::int64_t GetIntegerInc() override { return m_node.GetIntegerInc(); }

    double GetFloat() override { return m_node.GetFloat(); }
    void SetFloat(double value, bool verify) override;
    double GetFloatMin() override { return m_node.GetFloatMin(); }
    double GetFloatMax() override { return m_node.GetFloatMax(); }
    bool HasFloatInc() override { return m_node.HasFloatInc(); }
    double GetFloatInc() override { return m_node.GetFloatInc(); }

    bool GetBoolean() override { return m_node.GetBoolean(); }
    void SetBoolean(bool value, bool verify) override;

    const std::vector<EnumEntryInfo>& GetEntries() const override { return m_node.GetEntries(); }
    GenApi::EAccessMode GetEntryAccessMode(std::size_t index) const override {
        return m_node.GetEntryAccessMode(index);
    }

    std::string GetString() override { return m_node.GetString(); }
    void SetString(const std::string& value, bool verify) override;
    std::int64_t GetStringMaxLength() override { return m_node.GetStringMaxLength(); }
    void Execute(bool verify) override;
    const std::vector<std::string>& GetCategoryFeatures() const override { return m_node.GetCategoryFeatures(); }

private:
    void TraceWrite(const std::string& valueText);

    INode& m_node;
    Trace& m_trace;
    const std::string& m_serial;  // the device facade's, which owns this node
};

}  // namespace OrvSdk
