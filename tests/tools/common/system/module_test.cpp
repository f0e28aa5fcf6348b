#include "tools/common/system/module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "orvpylonwrapper3x/orvexception.h"
#include "platform/environment.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/win32errors.h"
#include "support/testmodules.h"
#include "tools/common/system/paths.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::Module {
namespace {

using OrvTest::TestModuleFile;
using OrvTest::TestModuleFolder;
using OrvTest::TestModulePath;

bool Contains(const std::vector<ModuleHandle>& modules, ModuleHandle module) {
    return std::find(modules.begin(), modules.end(), module) != modules.end();
}

// Its address lies inside the test program's own image, which gives a known handle to compare list
// entries with.
const int kMarker = 0;

TEST(GetCurrentModuleHandles, ListsTheProgramFirstWithAlignedDistinctHandles) {
    const std::vector<ModuleHandle> modules = GetCurrentModuleHandles();
    // Stops the test on a short list, since front() on an empty vector is undefined.
    ASSERT_GE(modules.size(), 2U);
    EXPECT_EQ(modules.front(), Platform::ModuleFromAddress(&kMarker));
    // A set drops duplicates, so equal sizes mean that no handle is listed twice.
    EXPECT_EQ(std::set<ModuleHandle>(modules.begin(), modules.end()).size(), modules.size());
    for (const ModuleHandle module : modules) {
        EXPECT_NE(module, Platform::kNoModule);
        // The resource-only handles used further down, 0x10001 and 0x10002, have low bits set that
        // an aligned address lacks. A loaded module must not be taken for one, or
        // GetModuleFilename would throw for it.
        EXPECT_FALSE(IsResourceOnly(module));
    }
}

TEST(GetModuleFilename, GivesAbsolutePathsOfLoadedFiles) {
    const std::vector<ModuleHandle> modules = GetCurrentModuleHandles();
    const std::wstring program = GetModuleFilename(modules.front());
    EXPECT_EQ(Path::GetFileBaseName(program), L"module_test");
    for (const ModuleHandle module : modules) {
        const std::wstring path = GetModuleFilename(module);
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
        EXPECT_TRUE(std::filesystem::exists(Text::NarrowUtf8(path))) << path;
    }
}

TEST(GetModuleFilename, MakesARelativelyLoadedLibraryAbsolute) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(Text::NarrowUtf8(TestModuleFolder()));
    const std::string relative =
        std::string(".") + Platform::kFolderSeparator + Text::NarrowUtf8(TestModuleFile("mfc140enu"));
    const ModuleHandle module = Platform::LoadModule(relative, Platform::kLoadDefault);
    std::filesystem::current_path(previous);
    ASSERT_NE(module, Platform::kNoModule);
    EXPECT_EQ(std::filesystem::path(Text::NarrowUtf8(GetModuleFilename(module))),
              std::filesystem::canonical(Text::NarrowUtf8(TestModulePath("mfc140enu"))));
    EXPECT_TRUE(Platform::UnloadModule(module));
}

TEST(GetModuleFilename, IsEmptyForAFreedLibrary) {
    const ModuleHandle module = Platform::LoadModule(Text::NarrowUtf8(TestModulePath("orvtest_badtable")), 0);
    ASSERT_NE(module, Platform::kNoModule);
    EXPECT_FALSE(GetModuleFilename(module).empty());
    ASSERT_TRUE(Platform::UnloadModule(module));
    EXPECT_EQ(GetModuleFilename(module), L"");
    EXPECT_FALSE(Platform::UnloadModule(module));
    EXPECT_EQ(Platform::GetLastError(), Platform::kErrorModNotFound);
}

TEST(GetModuleFilename, RefusesResourceOnlyHandles) {
    for (const ModuleHandle module : {ModuleHandle{0x10001}, ModuleHandle{0x10002}}) {
        try {
            GetModuleFilename(module);
            ADD_FAILURE() << "no exception for " << module;
        } catch (const COrvException& error) {
            EXPECT_EQ(error.GetCode(), COrvException::kAssertionError);
            // The message quotes the condition as written, down to the parameter name.
            EXPECT_EQ(error.GetMessage(), L"This condition is false:\n\n   '!IsResourceOnly(hModule)'");
            EXPECT_NE(error.GetSource().find(L"Function: 'Orvane::Module::GetModuleFilename()'   \nFile: "
                                             L"'tools\\common\\system\\module'"),
                      std::wstring::npos)
                << error.GetSource();
        }
    }
}

TEST(GetLoadedModules, KeepsItsListUntilRefreshed) {
    const std::vector<ModuleHandle> first = GetLoadedModules(false);
    EXPECT_EQ(GetLoadedModules(false), first);

    const ModuleHandle added = Platform::LoadModule(Text::NarrowUtf8(TestModulePath("orvtest_strings")), 0);
    ASSERT_NE(added, Platform::kNoModule);
    EXPECT_FALSE(Contains(GetLoadedModules(false), added));
    const std::vector<ModuleHandle> refreshed = GetLoadedModules(true);
    EXPECT_TRUE(Contains(refreshed, added));
    EXPECT_EQ(GetLoadedModules(false), refreshed);

    ASSERT_TRUE(Platform::UnloadModule(added));
    EXPECT_FALSE(Contains(GetLoadedModules(true), added));
}

TEST(GetModuleNames, ShortensEachPath) {
    const std::vector<ModuleHandle> modules = GetCurrentModuleHandles();
    const std::vector<std::wstring> names = GetModuleNames(modules);
    // The loop indexes names by the position in modules, so differing sizes must end the test
    // here.
    ASSERT_EQ(names.size(), modules.size());
    for (std::size_t i = 0; i < modules.size(); ++i)
        EXPECT_EQ(names[i], Path::CompactPath(GetModuleFilename(modules[i])));
}

TEST(GetThreadLastError, KeepsTheLastErrorAfterTheSystemResetsIt) {
    Platform::SetLastError(Platform::kErrorAccessDenied);
    EXPECT_EQ(GetThreadLastError(), Platform::kErrorAccessDenied);
    // A zero doesn't replace the remembered code: access denied is still reported after it, until
    // the next nonzero error takes its place.
    Platform::SetLastError(0);
    EXPECT_EQ(GetThreadLastError(), Platform::kErrorAccessDenied);
    Platform::SetLastError(Platform::kErrorModNotFound);
    EXPECT_EQ(GetThreadLastError(), Platform::kErrorModNotFound);
}

// The platform's loader seam.
TEST(LoadModule, FindsBareNamesThroughTheSearchPath) {
    const ModuleHandle module = Platform::LoadModule(Text::NarrowUtf8(TestModuleFile("mfc140deu")), 0);
    ASSERT_NE(module, Platform::kNoModule);
    EXPECT_EQ(Path::FindFileName(GetModuleFilename(module)), TestModuleFile("mfc140deu"));
    EXPECT_TRUE(Platform::UnloadModule(module));
}

TEST(LoadModule, ReportsFailuresAsWin32Errors) {
    const struct {
        std::string path;
        std::uint32_t flags;
        std::uint32_t error;
    } failures[] = {
        {"/nonexistent/libnothing.so", 0, Platform::kErrorModNotFound},
        {"libnothing-at-all.so", 0, Platform::kErrorModNotFound},
        {Text::NarrowUtf8(TestModulePath("orvtest_strings")), 2, Platform::kErrorInvalidParameter},
        {"", 0, Platform::kErrorInvalidName},
        {Text::NarrowUtf8(TestModulePath("orvtest_strings")) + std::string(1, '\0') + "x", 0,
         Platform::kErrorInvalidName},
    };
    for (const auto& failure : failures) {
        Platform::SetLastError(0);
        EXPECT_EQ(Platform::LoadModule(failure.path, failure.flags), Platform::kNoModule) << failure.path;
        EXPECT_EQ(Platform::GetLastError(), failure.error) << failure.path;
    }
}

TEST(ModuleFromAddress, KnowsOnlyAddressesInsideModules) {
    const int onTheStack = 0;
    EXPECT_EQ(Platform::ModuleFromAddress(&onTheStack), Platform::kNoModule);
    EXPECT_EQ(Platform::ModuleFromAddress(&kMarker), GetCurrentModuleHandles().front());
}

}  // namespace
}  // namespace Orvane::Module
