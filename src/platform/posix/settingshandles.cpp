// The settings store's handle table: handles are numbers counted up from a base, looked up
// under one mutex and never dereferenced.
#include "platform/posix/settingshandles.h"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace Orvane::Platform::SettingsHandles {
namespace {

constexpr std::uintptr_t kCurrentUserHandle = 0x80000001;
constexpr std::uintptr_t kLocalMachineHandle = 0x80000002;
constexpr std::uintptr_t kFirstHandle = 0x10000;
constexpr std::uintptr_t kHandleStep = 4;

// KeyHandle is pointer-typed, as the system's key handles are; the store's handles are
// numbers, and this is the one place where a number becomes a handle.
KeyHandle HandleFromNumber(std::uintptr_t number) noexcept {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a number in pointer form, compared and looked up, never dereferenced
    return reinterpret_cast<KeyHandle>(number);
}

std::uintptr_t NumberFromHandle(KeyHandle key) noexcept { return reinterpret_cast<std::uintptr_t>(key); }

class HandleTable {
public:
    KeyHandle Add(KeyAccess access) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const std::uintptr_t number = m_next;
        m_keys.emplace(number, std::move(access));
        m_next += kHandleStep;
        return HandleFromNumber(number);
    }
    bool Find(KeyHandle key, KeyAccess& access) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_keys.find(NumberFromHandle(key));
        if (found == m_keys.end()) return false;
        access = found->second;
        return true;
    }
    bool Remove(KeyHandle key) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_keys.erase(NumberFromHandle(key)) != 0;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::uintptr_t, KeyAccess> m_keys;
    std::uintptr_t m_next = kFirstHandle;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

KeyHandle RootHandle(Root root) noexcept {
    return HandleFromNumber(root == Root::CurrentUser ? kCurrentUserHandle : kLocalMachineHandle);
}

bool IsRootHandle(KeyHandle key, Root& root) noexcept {
    const std::uintptr_t number = NumberFromHandle(key);
    if (number == kCurrentUserHandle) {
        root = Root::CurrentUser;
        return true;
    }
    if (number == kLocalMachineHandle) {
        root = Root::LocalMachine;
        return true;
    }
    return false;
}

KeyHandle Add(KeyAccess access) { return Table().Add(std::move(access)); }

bool Find(KeyHandle key, KeyAccess& access) { return Table().Find(key, access); }

bool Remove(KeyHandle key) { return Table().Remove(key); }

}  // namespace Orvane::Platform::SettingsHandles
