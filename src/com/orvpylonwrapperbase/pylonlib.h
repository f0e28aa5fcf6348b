// The SDK runtime shared by the entry points and the camera objects: the first holder
// initialises the SDK and checks its version, the last one terminates it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Orvane::SdkRuntime {

class PylonLib {
    struct AcquireKey {};

public:
    // The living runtime object, or a new one (which initialises the SDK and checks its
    // version; on failure nothing is kept). Never empty. Serialised by a mutex.
    static std::shared_ptr<PylonLib> Acquire();

    // Only Acquire makes a PylonLib, always in one shared allocation.
    explicit PylonLib(AcquireKey key);
    ~PylonLib();
    PylonLib(const PylonLib&) = delete;
    PylonLib& operator=(const PylonLib&) = delete;
};

// Throws the module exception kMsgDriverVersionMismatch (after terminating the SDK again)
// unless the installed SDK version is 3.2.2.3032 or a later 3.2 version.
void CheckPylonVersion();

// "major.minor.subminor.build" of a version packed as four 16-bit fields, most significant first.
std::wstring FormatVersion(std::uint64_t packedVersion);

// The base through which a camera object holds the runtime for its whole life.
class PylonLibContainer {
public:
    PylonLibContainer();
    ~PylonLibContainer();
    PylonLibContainer(const PylonLibContainer&) = delete;
    PylonLibContainer& operator=(const PylonLibContainer&) = delete;

private:
    std::shared_ptr<PylonLib> m_pylonLib;
};

}  // namespace Orvane::SdkRuntime
