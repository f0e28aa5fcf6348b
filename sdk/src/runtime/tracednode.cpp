// The trace line of a feature write, in the texts of the trace: enumerations by entry name,
// floats in their shortest form, booleans as true/false, strings with their control
// characters as spaces (the trace's fields and lines are separated by tabs and newlines).
#include "runtime/tracednode.h"

#include <algorithm>

#include "runtime/nodemap.h"

namespace OrvSdk {

void TracedNode::TraceWrite(const std::string& valueText) {
    m_trace.Write({"SetValue", m_serial, m_node.GetName(), valueText});
}

void TracedNode::SetInteger(std::int64_t value, bool verify) {
    if (m_trace.IsOn()) {
        const NodeKind kind = m_node.GetKind();
        if (kind == NodeKind::Enumeration) TraceWrite(FormatEntry(m_node.GetEntries(), value));
        if (kind == NodeKind::Integer) TraceWrite(std::to_string(value));
    }
    m_node.SetInteger(value, verify);
}

void TracedNode::SetFloat(double value, bool verify) {
    if (m_trace.IsOn() && m_node.GetKind() == NodeKind::Float) TraceWrite(FormatFloat(value));
    m_node.SetFloat(value, verify);
}

void TracedNode::SetBoolean(bool value, bool verify) {
    if (m_trace.IsOn() && m_node.GetKind() == NodeKind::Boolean) TraceWrite(value ? "true" : "false");
    m_node.SetBoolean(value, verify);
}

void TracedNode::SetString(const std::string& value, bool verify) {
    if (m_trace.IsOn() && m_node.GetKind() == NodeKind::String) {
        std::string shown = value;
        std::replace_if(
            shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
        TraceWrite(shown);
    }
    m_node.SetString(value, verify);
}

void TracedNode::Execute(bool verify) {
    if (m_trace.IsOn() && m_node.GetKind() == NodeKind::Command) m_trace.Write({"Execute", m_serial, m_node.GetName()});
    m_node.Execute(verify);
}

}  // namespace OrvSdk
