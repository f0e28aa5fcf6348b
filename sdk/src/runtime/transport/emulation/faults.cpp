// Configured failures with their countdown.
#include "runtime/transport/emulation/faults.h"

#include <GenICam/GenericException.h>

namespace OrvSdk::Emulation {

// Raises the configured failure of an operation, or of an operation on one feature, both found by
// name in the same table. Once the table is empty, m_spent lets checks return without taking the
// mutex.
FaultTable::FaultTable(FaultSettings faults) : m_faults(std::move(faults)), m_spent(m_faults.empty()) {}

void FaultTable::Check(FaultOperation operation) { CheckName(NameOf(operation)); }

void FaultTable::CheckName(std::string_view name) {
    if (m_spent.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_faults.find(name);
    if (found == m_faults.end()) return;
    std::string message = found->second.message;
    // A count of 0 fails without end. A count of 2 fails twice: the second failure brings it to 0
    // and erases the entry, which is why the message was copied first.
    if (found->second.times != 0 && --found->second.times == 0) {
        m_faults.erase(found);
        if (m_faults.empty()) m_spent.store(true, std::memory_order_release);
    }
    ORV_SDK_THROW(RuntimeException, std::move(message));
}

void FaultTable::Check(FaultOperation operation, std::string_view feature) {
    // Reads and writes of features check here; most cameras configure no faults at all.
    if (m_spent.load(std::memory_order_acquire)) return;
    const std::string_view prefix = NameOf(operation);
    std::string name;
    name.reserve(prefix.size() + kFeatureFaultSeparator.size() + feature.size());
    name.append(prefix).append(kFeatureFaultSeparator).append(feature);
    CheckName(name);
}

}  // namespace OrvSdk::Emulation
