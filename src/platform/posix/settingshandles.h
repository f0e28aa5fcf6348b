// The settings store's key handles: the two root keys, and a table from the handles it hands
// out to the open folders and rights behind them.
#pragma once

#include <cstdint>

#include "platform/posix/settingsfolders.h"
#include "platform/settingsstore.h"

namespace Orvane::Platform::SettingsHandles {

using SettingsStore::KeyHandle;
using SettingsStore::Root;

struct KeyAccess {
    SettingsFolders::SharedFolder folder;
    std::uint32_t rights = 0;
};

// The root key's handle, the same for every call (HKEY_CURRENT_USER's and
// HKEY_LOCAL_MACHINE's numbers).
KeyHandle RootHandle(Root root) noexcept;
// Whether the handle is a root key's, and which.
bool IsRootHandle(KeyHandle key, Root& root) noexcept;

// A new handle, never one handed out before: its two low bits are clear, so it never meets a
// root key. Safe on any thread.
KeyHandle Add(KeyAccess access);
// False for a handle that was never handed out or is closed; the handle is only looked up.
bool Find(KeyHandle key, KeyAccess& access);
bool Remove(KeyHandle key);

}  // namespace Orvane::Platform::SettingsHandles
