// Configured failures with their countdown.
#include "runtime/transport/emulation/faults.h"

#include "GenICam/GenericException.h"

namespace OrvSdk::Emulation {

FaultTable::FaultTable(FaultSettings faults) : m_faults(std::move(faults)) {}

void FaultTable::Check(std::string_view operation) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_faults.find(operation);
    if (found == m_faults.end()) return;
    std::string message = found->second.message;
    if (found->second.times != 0 && --found->second.times == 0) m_faults.erase(found);
    ORV_SDK_THROW(RuntimeException, std::move(message));
}

void FaultTable::Check(std::string_view prefix, std::string_view feature) {
    {
        // Reads and writes of features check here; most cameras configure no faults at all.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_faults.empty()) return;
    }
    std::string operation;
    operation.reserve(prefix.size() + feature.size());
    operation.append(prefix).append(feature);
    Check(operation);
}

}  // namespace OrvSdk::Emulation
