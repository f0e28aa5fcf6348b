// The first SDK call loads the runtime library; this program starts without it on PATH, and
// once loaded the runtime stays loaded for the process, so the steps run in one test.
#include <pylon/RuntimeLoadError.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <pylon/PylonIncludes.h>

namespace Pylon {
namespace {

template <typename Exception>
Exception FailureOfTheFirstCall() {
    try {
        unsigned int major = 0;
        GetPylonVersion(&major, nullptr, nullptr, nullptr);
    } catch (const GenICam::GenericException&) {
        ADD_FAILURE() << "a load failure must not be an SDK exception";
    } catch (const Exception& error) {
        return error;
    }
    ADD_FAILURE() << "the call did not fail as expected";
    return Exception("");
}

TEST(RuntimeLoader, FailsUntilTheLibraryIsFoundThenStaysLoaded) {
    const std::string systemPath = "/usr/bin:/bin";
    setenv("PATH", systemPath.c_str(), 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const RuntimeLibraryNotFound error = FailureOfTheFirstCall<RuntimeLibraryNotFound>();
        EXPECT_EQ(error.GetCode(), 0xC06D007Eu);
        const std::string text = error.what();
        EXPECT_NE(text.find("libOrvCameraSdk.so"), std::string::npos) << text;
        EXPECT_NE(text.find("/usr/bin, /bin, "), std::string::npos) << text;
    }
    EXPECT_THROW(PylonInitialize(), RuntimeLibraryNotFound);
    EXPECT_THROW(CTlFactory::GetInstance().CreateFirstDevice(), RuntimeLibraryNotFound);

    for (const char* folder : {ORV_NO_ENTRY_RUNTIME_DIR, ORV_REFUSING_RUNTIME_DIR}) {
        setenv("PATH", (std::string(folder) + ":" + ORV_SDK_LIB_DIR).c_str(), 1);
        const RuntimeEntryPointNotFound error = FailureOfTheFirstCall<RuntimeEntryPointNotFound>();
        EXPECT_EQ(error.GetCode(), 0xC06D007Fu);
        EXPECT_NE(std::string(error.what()).find(folder), std::string::npos) << error.what();
    }

    setenv("PATH", (std::string(ORV_SDK_LIB_DIR) + ":" + systemPath).c_str(), 1);
    unsigned int version[4] = {};
    GetPylonVersion(&version[0], &version[1], &version[2], &version[3]);
    EXPECT_EQ(version[0], 3u);
    setenv("PATH", systemPath.c_str(), 1);
    PylonInitialize();
    PylonTerminate();
}

}  // namespace
}  // namespace Pylon
