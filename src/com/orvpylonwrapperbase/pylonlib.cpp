// SDK runtime lifetime and version check.
#include "com/orvpylonwrapperbase/pylonlib.h"

#include <mutex>

#include <pylon/PylonIncludes.h>

#include "orvpylonwrapper3xstringids.h"
#include "tools/common/diagnostics/orvlocation.h"
#include "tools/common/text/orvtext.h"

namespace Orvane::SdkRuntime {
namespace {

constexpr std::uint64_t kRequiredVersion = 0x0003000200020BD8ULL;  // 3.2.2.3032
constexpr std::uint32_t kModuleNotFound = 0xC06D007EU;

constexpr std::uint64_t Pack(std::uint32_t major, std::uint32_t minor, std::uint32_t subminor, std::uint32_t build) {
    return (static_cast<std::uint64_t>(major & 0xFFFFU) << 48) | (static_cast<std::uint64_t>(minor & 0xFFFFU) << 32) |
           (static_cast<std::uint64_t>(subminor & 0xFFFFU) << 16) | (build & 0xFFFFU);
}

constexpr bool IsAcceptedVersion(std::uint64_t version) {
    const auto major = static_cast<std::uint16_t>(version >> 48);
    const auto minor = static_cast<std::uint16_t>(version >> 32);
    return version == kRequiredVersion || (version > kRequiredVersion && major == 3 && minor == 2);
}

[[noreturn]] void ThrowModuleNotFound() {
    const std::wstring requiredVersion = FormatVersion(kRequiredVersion);
    COrvException exception(StringId{kMsgDriverNotFound});
    exception.SetSource(ORV_LOCATION("(anonymous namespace)::ThrowModuleNotFound"));
    exception.SetArguments(requiredVersion);
    exception.Throw();
}

// Terminates the SDK when the refusing branch is left, by the exception or otherwise.
class TerminateOnExit {
public:
    TerminateOnExit() = default;
    ~TerminateOnExit() {
        try {
            Pylon::PylonTerminate(true);
        } catch (...) {
            // The version error is what the caller must see; a failing termination has no one to
            // report to while it propagates.
        }
    }
    TerminateOnExit(const TerminateOnExit&) = delete;
    TerminateOnExit& operator=(const TerminateOnExit&) = delete;
};

}  // namespace

std::wstring FormatVersion(std::uint64_t packedVersion) {
    return Text::FormatString(L"%d.%d.%d.%d", static_cast<std::uint16_t>(packedVersion >> 48),
                              static_cast<std::uint16_t>(packedVersion >> 32),
                              static_cast<std::uint16_t>(packedVersion >> 16),
                              static_cast<std::uint16_t>(packedVersion));
}

void CheckPylonVersion() {
    unsigned int major = 0;
    unsigned int minor = 0;
    unsigned int subminor = 0;
    unsigned int build = 0;
    GetPylonVersion(&major, &minor, &subminor, &build);
    const std::uint64_t installed = Pack(major, minor, subminor, build);
    if (IsAcceptedVersion(installed)) return;

    const TerminateOnExit terminate;
    COrvException exception(StringId{kMsgDriverVersionMismatch});
    exception.SetArguments(FormatVersion(installed), FormatVersion(kRequiredVersion), L"%3", L"%4", L"%5", L"%6", L"%7",
                           L"%8", L"%9");
    exception.Throw();
}

PylonLib::PylonLib(AcquireKey /*key*/) {
    try {
        Pylon::PylonInitialize();
        CheckPylonVersion();
    } catch (const Pylon::RuntimeLoadError& error) {
        // Only a runtime library that is not there at all is the missing-driver error; one
        // that is found but unusable passes on as it is.
        if (error.GetCode() == kModuleNotFound) ThrowModuleNotFound();
        throw;
    }
}

PylonLib::~PylonLib() { Pylon::PylonTerminate(true); }

std::shared_ptr<PylonLib> PylonLib::Acquire() {
    static std::mutex mutex;
    static std::weak_ptr<PylonLib> current;
    const std::lock_guard<std::mutex> lock(mutex);
    if (std::shared_ptr<PylonLib> living = current.lock()) return living;
    auto created = std::make_shared<PylonLib>(AcquireKey{});
    current = created;
    return created;
}

PylonLibContainer::PylonLibContainer() { m_pylonLib = PylonLib::Acquire(); }

PylonLibContainer::~PylonLibContainer() = default;

}  // namespace Orvane::SdkRuntime
