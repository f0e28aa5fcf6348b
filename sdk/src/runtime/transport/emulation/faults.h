// The configured failures of an emulated camera or runtime: operation name (kFaultOperations,
// "<operation>:<feature>" for the feature forms) -> the text of the SDK exception it raises,
// every time or a given number of times.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "runtimeinterface/faultoperations.h"

namespace OrvSdk::Emulation {

struct FaultSetting {
    std::string message;
    std::uint64_t times = 0;  // 0: every time
};

using FaultSettings = std::map<std::string, FaultSetting, std::less<>>;

// Thread-safe: the grab thread checks its operations while the application checks others.
class FaultTable {
public:
    FaultTable() = default;
    explicit FaultTable(FaultSettings faults);
    FaultTable(const FaultTable&) = delete;
    FaultTable& operator=(const FaultTable&) = delete;

    // Raises a RuntimeException with the configured text when the operation is due to fail.
    void Check(FaultOperation operation);
    // The same for an operation on a feature, "SetValue:Width".
    void Check(FaultOperation operation, std::string_view feature);

private:
    void CheckName(std::string_view name);

    std::mutex m_mutex;
    FaultSettings m_faults;  // times counts down; a spent fault is erased
    // Whether m_faults is empty, which stays so (faults are only ever erased): the grab
    // thread's three checks per image, on a camera with no faults at all, take no lock.
    std::atomic<bool> m_spent{true};
};

}  // namespace OrvSdk::Emulation
