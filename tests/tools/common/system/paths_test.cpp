/*
 * Checks the helpers that take paths apart, change their endings and shorten them to a fixed
 * length. Expected results are written with "/" and pass through Native where the separator
 * matters, so one set of cases serves platforms with either separator. The length tests build
 * their inputs from kMaxPath and kCompactPathSize to sit at a limit and just beyond it. A result
 * over the first limit raises an exception, while CompactPath shortens to fit the second.
 */
#include "tools/common/system/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "orvpylonwrapper3x/orvexception.h"
#include "platform/environment.h"

namespace Orvane::Path {
namespace {

// The path with the platform's folder separator in place of each "/".
std::wstring Native(std::wstring path) {
    std::replace(path.begin(), path.end(), L'/', static_cast<wchar_t>(Platform::kFolderSeparator));
    return path;
}

struct HelperCase {
    const char* helper;
    std::wstring (*function)(const std::wstring&);
    const wchar_t* path;
    const wchar_t* expected;
};

// A separator that ends the path counts as part of the last name, so "/a/b/" gives "b/". An
// extension starts at the last dot of the file name: the dot in "/x.d/name" belongs to the folder,
// and the one that opens ".profile" starts no extension.
const HelperCase kHelperCases[] = {
    {"FindFileName", FindFileName, L"/x/mfc140u.dll", L"mfc140u.dll"},
    {"FindFileName", FindFileName, L"mfc140u.so", L"mfc140u.so"},
    {"FindFileName", FindFileName, L"/a/b/", L"b/"},
    {"FindFileName", FindFileName, L"/", L"/"},
    {"RemoveExtension", RemoveExtension, L"/x/a.tar.gz", L"/x/a.tar"},
    {"RemoveExtension", RemoveExtension, L"/x.d/name", L"/x.d/name"},
    {"RemoveExtension", RemoveExtension, L"/x/.profile", L"/x/.profile"},
    {"RemoveExtension", RemoveExtension, L"name.", L"name"},
    {"GetFileBaseName", GetFileBaseName, L"/x/mfc140u.dll", L"mfc140u"},
    {"GetFileBaseName", GetFileBaseName, L"/x.d/libfoo", L"libfoo"},
    {"AddBackslash", AddBackslash, L"/opt/app", L"/opt/app/"},
    {"AddBackslash", AddBackslash, L"/opt/app/", L"/opt/app/"},
    {"AddBackslash", AddBackslash, L"", L""},
};

TEST(PathHelpers, GiveThePartsOfAPath) {
    for (const HelperCase& helperCase : kHelperCases)
        EXPECT_EQ(helperCase.function(Native(helperCase.path)), Native(helperCase.expected))
            << helperCase.helper << "('" << Native(helperCase.path) << "')";
}

TEST(RenameExtension, AddsTheDotOnlyWhenMissing) {
    EXPECT_EQ(RenameExtension(L"mfc140deu", L"dll"), L"mfc140deu.dll");
    EXPECT_EQ(RenameExtension(L"mfc140deu", L".dll"), L"mfc140deu.dll");
    EXPECT_EQ(RenameExtension(Native(L"/x.d/mfc140u.dll"), L"so"), Native(L"/x.d/mfc140u.so"));
}

// The helpers build paths in 260-character buffers: a longer result is refused, never cut.
TEST(PathBuffer, ResultsBeyondTheBufferRaiseTooLongFileName) {
    // One place in the buffer is kept for the closing zero, so a result has at most 259
    // characters: 258 plus a separator, or 256 plus ".so".
    const std::wstring longest(kMaxPath - 2, L'a');
    EXPECT_EQ(AddBackslash(longest).size(), kMaxPath - 1);
    EXPECT_EQ(RenameExtension(std::wstring(kMaxPath - 4, L'a'), L"so").size(), kMaxPath - 1);

    // Both calls pass the limit: 259 characters plus a separator make 260, and 258 plus ".so" make
    // 261.
    const std::function<void()> overflows[] = {
        [&] { AddBackslash(longest + L"a"); },
        [&] { RenameExtension(longest, L"so"); },
    };
    for (const auto& overflow : overflows) {
        try {
            overflow();
            ADD_FAILURE() << "no exception";
        } catch (const COrvException& error) {
            EXPECT_EQ(static_cast<std::uint32_t>(error.GetCode()), 0x800700CEU);
            EXPECT_NE(error.GetSource().find(L"Orvane::Path::"), std::wstring::npos) << error.GetSource();
        }
    }
}

TEST(CompactPath, FitsInto109CharactersKeepingTheFileName) {
    const std::wstring folder = Native(L"/") + std::wstring(290, L'd');
    const std::wstring path = folder + Native(L"/libcamera.so");
    ASSERT_EQ(path.size(), 304U);
    const std::wstring compact = CompactPath(path);
    // The dots, the separator and the name take 16 of the 109 characters, which leaves 93 for the
    // start of the folder.
    EXPECT_EQ(compact.size(), kCompactPathSize - 1);
    EXPECT_EQ(compact.substr(0, 4), Native(L"/ddd"));
    EXPECT_NE(compact.find(Native(L".../libcamera.so")), std::wstring::npos) << compact;
}

TEST(CompactPath, LeavesPathsThatFit) {
    const std::wstring fits = L"/" + std::wstring(kCompactPathSize - 2, L'x');
    EXPECT_EQ(CompactPath(fits), fits);
    // One more character makes 110, so this path is shortened to 109.
    EXPECT_EQ(CompactPath(fits + L"y").size(), kCompactPathSize - 1);
}

TEST(CompactPath, CutsAFileNameThatAloneIsTooLong) {
    const std::wstring name(200, L'n');
    for (const std::wstring& path : {name, Native(L"/folder/") + name}) {
        const std::wstring compact = CompactPath(path);
        // 106 letters and three dots fill the 109 characters. The folder is dropped first, so both
        // inputs give the same text.
        EXPECT_EQ(compact, std::wstring(kCompactPathSize - 4, L'n') + L"...");
    }
}

TEST(MakeLower, LowersAsciiLetters) { EXPECT_EQ(MakeLower(L"MFC140U.So"), L"mfc140u.so"); }

}  // namespace
}  // namespace Orvane::Path
