// The first SDK call loads the runtime library: from this program's own folder first, then
// from the absolute folders of PATH in order. The program starts in a folder of its own
// without the runtime, and once loaded the runtime stays loaded for the process, so the steps
// run in one test.
#include <pylon/RuntimeLoadError.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <pylon/PylonIncludes.h>

#include "support/environment.h"

#if defined(_WIN32)
#include <windows.h>
// The test support's function of that name, not the system's macro.
#undef SetEnvironmentVariable
#endif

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

#if defined(_WIN32)
const std::string kRuntimeName = "OrvCameraSdk.dll";
const std::string kSeparator = ";";
const std::string kSystemPath = R"(C:\windows\system32;C:\windows)";
const std::string kSystemFolders = R"(C:\windows\system32, C:\windows)";
#else
const std::string kRuntimeName = "libOrvCameraSdk.so";
const std::string kSeparator = ":";
const std::string kSystemPath = "/usr/bin:/bin";
const std::string kSystemFolders = "/usr/bin, /bin";
#endif

// A folder of the build as the system names it (on Windows with a drive and backslashes).
std::string SystemForm(const char* folder) { return fs::absolute(folder).make_preferred().string(); }

void SetPath(const std::string& value) { OrvTest::SetEnvironmentVariable("PATH", value); }

TEST(RuntimeLoader, SearchesItsOwnFolderItsPrivateFolderThenTheAbsoluteFoldersOfPath) {
    const fs::path ownFolder = SystemForm(ORV_TEST_PROGRAM_DIR);
    const fs::path privateFolder = ownFolder / ORV_SDK_RUNTIME_FOLDER;
    const fs::path besideProgram = ownFolder / kRuntimeName;
    fs::remove(besideProgram);  // left by an interrupted run
    fs::remove_all(privateFolder);
    const std::string libraryFolder = SystemForm(ORV_SDK_LIB_DIR);

    // Relative and empty entries would be searched below the working folder, where the
    // runtime is: they are passed over.
    const fs::path workingFolder = fs::current_path();
    fs::current_path(libraryFolder);
    SetPath("." + kSeparator + kSeparator + kSystemPath + kSeparator);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const RuntimeLibraryNotFound error = FailureOfTheFirstCall<RuntimeLibraryNotFound>();
        EXPECT_EQ(error.GetCode(), 0xC06D007Eu);
        EXPECT_EQ(std::string(error.what()), "The SDK runtime library " + kRuntimeName +
                                                 " was not found; searched: " + ownFolder.string() + ", " +
                                                 privateFolder.string() + ", " + kSystemFolders);
    }
    fs::current_path(workingFolder);
    EXPECT_THROW(PylonInitialize(), RuntimeLibraryNotFound);
    EXPECT_THROW(CTlFactory::GetInstance().CreateFirstDevice(), RuntimeLibraryNotFound);

    // The first folder that holds a library of the name decides, found in PATH order ...
    for (const char* folder : {ORV_NO_ENTRY_RUNTIME_DIR, ORV_REFUSING_RUNTIME_DIR}) {
        SetPath(SystemForm(folder) + kSeparator + libraryFolder);
        const RuntimeEntryPointNotFound error = FailureOfTheFirstCall<RuntimeEntryPointNotFound>();
        EXPECT_EQ(error.GetCode(), 0xC06D007Fu);
        EXPECT_NE(std::string(error.what()).find(SystemForm(folder)), std::string::npos) << error.what();
    }
    // ... the private folder (where a package installs it) before every folder of PATH ...
    fs::create_directory(privateFolder);
    const fs::path inPrivateFolder = privateFolder / kRuntimeName;
    fs::copy_file(fs::path(ORV_REFUSING_RUNTIME_DIR) / kRuntimeName, inPrivateFolder);
    SetPath(libraryFolder);
    const RuntimeEntryPointNotFound inPrivate = FailureOfTheFirstCall<RuntimeEntryPointNotFound>();
    EXPECT_NE(std::string(inPrivate.what()).find(inPrivateFolder.string()), std::string::npos) << inPrivate.what();
    // ... and the program's own folder before the private one.
    fs::copy_file(fs::path(ORV_NO_ENTRY_RUNTIME_DIR) / kRuntimeName, besideProgram);
    const RuntimeEntryPointNotFound beside = FailureOfTheFirstCall<RuntimeEntryPointNotFound>();
    EXPECT_NE(std::string(beside.what()).find(besideProgram.string()), std::string::npos) << beside.what();
    fs::remove(besideProgram);
    fs::remove_all(privateFolder);

#if defined(_WIN32)
    // Found through PATH as the wrapper's load-time set-up changes it: in the process
    // environment alone, which the C run-time's copy does not follow.
    SetPath(kSystemPath);
    ASSERT_TRUE(SetEnvironmentVariableW(L"PATH", fs::path(libraryFolder + kSeparator + kSystemPath).wstring().c_str()));
#else
    SetPath(libraryFolder + kSeparator + kSystemPath);
#endif
    unsigned int version[4] = {};
    GetPylonVersion(&version[0], &version[1], &version[2], &version[3]);
    EXPECT_EQ(version[0], 3u);
    SetPath(kSystemPath);
    PylonInitialize();
    PylonTerminate();
}

}  // namespace
}  // namespace Pylon
