// The first SDK call loads the runtime library: from this program's own folder first, then
// from the absolute folders of PATH in order. The program starts in a folder of its own
// without the runtime, and once loaded the runtime stays loaded for the process, so the steps
// run in one test.
#include <pylon/RuntimeLoadError.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <pylon/PylonIncludes.h>

namespace Pylon {
namespace {

namespace fs = std::filesystem;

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

const std::string kRuntimeName = "libOrvCameraSdk.so";

TEST(RuntimeLoader, SearchesItsOwnFolderItsPrivateFolderThenTheAbsoluteFoldersOfPath) {
    const fs::path ownFolder = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path privateFolder = ownFolder / ORV_SDK_RUNTIME_FOLDER;
    const fs::path besideProgram = ownFolder / kRuntimeName;
    fs::remove(besideProgram);  // left by an interrupted run
    fs::remove_all(privateFolder);
    const std::string systemPath = "/usr/bin:/bin";

    // Relative and empty entries would be searched below the working folder, where the
    // runtime is: they are passed over.
    const fs::path workingFolder = fs::current_path();
    fs::current_path(ORV_SDK_LIB_DIR);
    setenv("PATH", (".::" + systemPath + ":").c_str(), 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const RuntimeLibraryNotFound error = FailureOfTheFirstCall<RuntimeLibraryNotFound>();
        EXPECT_EQ(error.GetCode(), 0xC06D007Eu);
        EXPECT_EQ(std::string(error.what()), "The SDK runtime library " + kRuntimeName +
                                                 " was not found; searched: " + ownFolder.string() + ", " +
                                                 privateFolder.string() + ", /usr/bin, /bin");
    }
    fs::current_path(workingFolder);
    EXPECT_THROW(PylonInitialize(), RuntimeLibraryNotFound);
    EXPECT_THROW(CTlFactory::GetInstance().CreateFirstDevice(), RuntimeLibraryNotFound);

    // The first folder that holds a library of the name decides, found in PATH order ...
    for (const char* folder : {ORV_NO_ENTRY_RUNTIME_DIR, ORV_REFUSING_RUNTIME_DIR}) {
        setenv("PATH", (std::string(folder) + ":" + ORV_SDK_LIB_DIR).c_str(), 1);
        const RuntimeEntryPointNotFound error = FailureOfTheFirstCall<RuntimeEntryPointNotFound>();
        EXPECT_EQ(error.GetCode(), 0xC06D007Fu);
        EXPECT_NE(std::string(error.what()).find(folder), std::string::npos) << error.what();
    }
    // ... the private folder (where a package installs it) before every folder of PATH ...
    fs::create_directory(privateFolder);
    const fs::path inPrivateFolder = privateFolder / kRuntimeName;
    fs::create_symlink(fs::path(ORV_REFUSING_RUNTIME_DIR) / kRuntimeName, inPrivateFolder);
    setenv("PATH", ORV_SDK_LIB_DIR, 1);
    const RuntimeEntryPointNotFound inPrivate = FailureOfTheFirstCall<RuntimeEntryPointNotFound>();
    EXPECT_NE(std::string(inPrivate.what()).find(inPrivateFolder.string()), std::string::npos) << inPrivate.what();
    // ... and the program's own folder before the private one.
    fs::create_symlink(fs::path(ORV_NO_ENTRY_RUNTIME_DIR) / kRuntimeName, besideProgram);
    const RuntimeEntryPointNotFound beside = FailureOfTheFirstCall<RuntimeEntryPointNotFound>();
    EXPECT_NE(std::string(beside.what()).find(besideProgram.string()), std::string::npos) << beside.what();
    fs::remove(besideProgram);
    fs::remove_all(privateFolder);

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
