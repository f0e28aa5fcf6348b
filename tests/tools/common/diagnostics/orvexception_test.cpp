#include "orvpylonwrapper3x/orvexception.h"

#include <gtest/gtest.h>

#include <boost/system/system_error.hpp>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvpylonwrapper3xstringids.h"
#include "platform/lasterror.h"
#include "support/hresult.h"
#include "support/raisedexception.h"
#include "support/systemtexts.h"
#include "tools/common/diagnostics/orvlocation.h"
#include "tools/common/text/textconversion.h"

namespace Orvane {
namespace {

using OrvTest::Hresult;
using OrvTest::RaisedBy;

// Records the description of every exception the hook sees.
std::vector<std::wstring>* g_seen = nullptr;
void Record(const COrvException& exception) noexcept {
    if (g_seen) g_seen->push_back(exception.GetDescription());
}

// Collects what the hook sees for as long as it lives. Recorders must not be nested: the inner
// one's destructor clears g_seen, and the outer one would record nothing from then on.
class HookRecorder {
public:
    // The hook is installed before g_seen is set; Record ignores calls while the pointer is null.
    HookRecorder() : m_previous(SetExceptionHookAction(&Record)) { g_seen = &m_seen; }
    ~HookRecorder() {
        // The members are destroyed after this body, so m_seen is still valid until the old hook
        // is back and the pointer is cleared.
        SetExceptionHookAction(m_previous);
        g_seen = nullptr;
    }
    const std::vector<std::wstring>& Seen() const { return m_seen; }

private:
    std::vector<std::wstring> m_seen;
    ExceptionHookAction m_previous;
};

TEST(OrvExceptionTest, ErrorCodesBecomeHResults) {
    struct Case {
        std::int32_t given;
        std::int32_t code;
    } const cases[] = {
        {0, 0},
        {1, 0},
        {5, Hresult(0x80070005)},
        {0x12345, Hresult(0x80072345)},
        {Hresult(0x80004005), Hresult(0x80004005)},
        {-1, -1},
    };
    for (const Case& c : cases) {
        const COrvException exception(ErrorCode{c.given});
        EXPECT_EQ(exception.GetCode(), c.code) << c.given;
        EXPECT_EQ(exception.GetDescription().empty(), c.code == 0) << c.given;
        EXPECT_FALSE(exception.HasSource());
        EXPECT_TRUE(exception.GetMessage().empty());
    }
    EXPECT_EQ(COrvException(ErrorCode{5}).GetDescription(), OrvTest::SystemText({0x80070005}, L"Permission denied"));
}

// A thrown exception must not carry a success code, so Throw puts the general error and an
// explaining text in place of code 0.
TEST(OrvExceptionTest, ThrowReplacesASuccessCode) {
    const auto caught = RaisedBy<COrvException>([] { COrvException(ErrorCode{0}).Throw(); });
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->GetCode(), COrvException::kGeneralError);
    EXPECT_EQ(caught->GetDescription(),
              L"An API call failed but returned success (S_OK, S_FALSE, ERROR_SUCCESS) or did not call SetLastError "
              L"or SetErrorInfo to clarify the problem cause.");
    // No source was set here, so Throw names itself. The search text stops before the line number,
    // which changes with edits to that source.
    EXPECT_TRUE(caught->HasSource());
    EXPECT_NE(caught->GetSource().find(L"Function: 'Orvane::COrvException::Throw()'   \n"
                                       L"File: 'tools\\common\\diagnostics\\orvexception'   \nLine: "),
              std::wstring::npos)
        << caught->GetSource();
}

// The source set beforehand must survive, since Throw fills in its own location only where none is
// given.
TEST(OrvExceptionTest, ThrowKeepsANegativeCodeAndAllFields) {
    COrvException original(std::wstring(L"text %1"));
    original.SetSource(L"here").SetArguments(L"x");
    const auto caught = RaisedBy<COrvException>([&] { original.Throw(); });
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->GetCode(), COrvException::kGeneralError);
    EXPECT_EQ(caught->GetDescription(), L"text %1");
    EXPECT_EQ(caught->GetMessage(), L"text x");
    EXPECT_EQ(caught->GetSource(), L"here");
    EXPECT_EQ(caught->GetArguments(), L"\nArg1: 'x'");
}

TEST(OrvExceptionTest, BuiltFromOtherExceptions) {
    const COrvException fromStd{std::runtime_error("broken \xC3\xA9")};
    EXPECT_EQ(fromStd.GetCode(), COrvException::kGeneralError);
    EXPECT_EQ(fromStd.GetDescription(), L"broken \u00E9");
}

// A category of error values that are no errno values. Boost's category base has a
// non-virtual destructor; categories are never destroyed through it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ForeignCategory : public boost::system::error_category {
public:
    const char* name() const noexcept override { return "foreign"; }
    std::string message(int value) const override { return "foreign " + std::to_string(value); }
};
#pragma GCC diagnostic pop

// The system category's numbers for two failures: errno values on Linux, Win32 numbers on Windows.
#if defined(_WIN32)
constexpr int kSystemAccessDenied = 5;
constexpr int kSystemPathNotFound = 3;
#else
constexpr int kSystemAccessDenied = EACCES;
constexpr int kSystemPathNotFound = ENOTDIR;
#endif

// errno values of the generic category and the system's own numbers are reported as the
// platform reports them; the description stays the error's own text.
TEST(OrvExceptionTest, BuiltFromABoostSystemError) {
    static const ForeignCategory foreign;
    struct Case {
        boost::system::error_code error;
        std::uint32_t code;
    } const cases[] = {
        {{ENOENT, boost::system::generic_category()}, 0x80070002},
        {{EACCES, boost::system::generic_category()}, 0x80070005},
        {{kSystemAccessDenied, boost::system::system_category()}, 0x80070005},
        {{kSystemPathNotFound, boost::system::system_category()}, 0x80070003},
        {{EIO, boost::system::generic_category()}, 0x8007E000U | EIO},  // no Win32 number of its own
        {{13, foreign}, 0x8007000D},
    };
    for (const Case& c : cases) {
        const boost::system::system_error error(c.error, "opening");
        const COrvException exception(error);
        EXPECT_EQ(exception.GetCode(), Hresult(c.code)) << c.error.message();
        EXPECT_EQ(exception.GetDescription(), Text::Widen(error.what()));
    }
}

// The code is made from the id, 0x8043 in the high half and 0x6008 in the low half. Without
// arguments the message stays empty, although the description is complete.
TEST(OrvExceptionTest, StringIdGivesItsCodeAndText) {
    const COrvException exception(StringId{kMsgCameraNotFound});
    EXPECT_EQ(exception.GetCode(), Hresult(0x80436008));
    EXPECT_EQ(exception.GetDescription(),
              L"Unable to detect a digital camera.\n\nPlease verify that the FireWire, Ethernet, or USB 3.0 cable is "
              L"attached properly.");
    EXPECT_TRUE(exception.GetMessage().empty());
}

// The not-found exception propagates instead of the one being built, which never existed:
// the hook sees the not-found exception only (the local one of its Throw and the thrown copy).
TEST(OrvExceptionTest, StringIdFoundNowhereReachesTheHookOnlyAsTheNotFoundException) {
    // The description is compared with its placeholders still in it; the id, the locale and the
    // module list appear only in the message.
    const std::wstring notFound =
        L"Resource string %1 not found for locale '%2'.\n\nNone of these loaded modules contains this string "
        L"resource:\n%3";
    const HookRecorder recorder;
    try {
        const COrvException never(StringId{25000});
        ADD_FAILURE() << "string 25000 found";
    } catch (const COrvException& exception) {
        EXPECT_EQ(exception.GetCode(), COrvException::kAssertionError);
        EXPECT_EQ(exception.GetDescription(), notFound);
    }
    // This must come after the handler: the thrown object lives until the catch block ends, and
    // its destruction makes the second entry.
    EXPECT_EQ(recorder.Seen(), (std::vector<std::wstring>{notFound, notFound}));
}

TEST(OrvExceptionTest, SetSourceKeepsTheFirstSource) {
    COrvException exception(std::wstring(L"d"));
    exception.SetSource(L"first").SetSource(L"second");
    EXPECT_EQ(exception.GetSource(), L"first");
    EXPECT_TRUE(exception.HasSource());
}

// An argument equal to the placeholder of its own position, such as L"%3" in third place, stands
// for one not given and is left out of the list. The message is built from the remaining two.
TEST(OrvExceptionTest, NineArgumentsListOnlyTheRealOnes) {
    COrvException versions(StringId{kMsgDriverVersionMismatch});
    versions.SetArguments(L"3.2.2.3032", L"3.2.1.0", L"%3", L"%4", L"%5", L"%6", L"%7", L"%8", L"%9");
    EXPECT_EQ(versions.GetArguments(), L"\nArg1: '3.2.2.3032'\nArg2: '3.2.1.0'");
    EXPECT_EQ(versions.GetMessage(),
              L"The version of the current Basler Pylon driver is 3.2.2.3032.\nThe required version is 3.2.1.0.\n\n"
              L"Please install the correct driver as described in the release notes.");

    // The fourth argument is "%5", not its own "%4", so it counts as real and is listed. The fifth
    // is its own placeholder and is dropped, which leaves "%5" in the text twice.
    COrvException shifted(std::wstring(L"%1 %2 %3 %4 %5"));
    shifted.SetArguments(L"a", L"b", L"c", L"%5", L"%5", L"%6", L"%7", L"%8", L"%9");
    EXPECT_EQ(shifted.GetArguments(), L"\nArg1: 'a'\nArg2: 'b'\nArg3: 'c'\nArg4: '%5'");
    EXPECT_EQ(shifted.GetMessage(), L"a b c %5 %5");
}

// The macro passes the source text of the checked expression, 'pointer', as the first argument.
// Unlike the trailing placeholders above, the four empty arguments are listed.
TEST(OrvExceptionTest, AssertionListsFiveArguments) {
    try {
        const int* pointer = nullptr;
        ORV_ASSERT_POINTER("InstantCamera1394::Open", pointer);
        FAIL() << "no assertion";
    } catch (const COrvException& assertion) {
        EXPECT_EQ(assertion.GetCode(), COrvException::kAssertionError);
        EXPECT_EQ(assertion.GetDescription(), L"This pointer is NULL:\n\n   '%1'");
        EXPECT_EQ(assertion.GetMessage(), L"This pointer is NULL:\n\n   'pointer'");
        EXPECT_EQ(assertion.GetArguments(), L"\nArg1: 'pointer'\nArg2: ''\nArg3: ''\nArg4: ''\nArg5: ''");
        // The location is that of the macro's use, this test file, with the given function name
        // and "()" added.
        EXPECT_NE(assertion.GetSource().find(L"Function: 'InstantCamera1394::Open()'   \nFile: "
                                             L"'tests\\tools\\common\\diagnostics\\orvexception_test'"),
                  std::wstring::npos)
            << assertion.GetSource();
    }
}

// An assertion's template may repeat its inserts: the message stays bounded (it is the
// empty text beyond the formatter's bound) and the arguments are listed all the same.
TEST(OrvExceptionTest, AssertionWithManyInsertsHasABoundedMessage) {
    std::wstring manyInserts;
    for (int k = 0; k < 1000; ++k) manyInserts += L"%1";
    COrvException assertion = COrvException::MakeAssertion(manyInserts);
    const std::wstring argument(1000, L'x');
    assertion.SetArguments(argument.c_str(), L"", L"", L"", L"");
    EXPECT_EQ(assertion.GetMessage().size(), 0U);
    EXPECT_EQ(assertion.GetArguments(), L"\nArg1: '" + argument + L"'\nArg2: ''\nArg3: ''\nArg4: ''\nArg5: ''");
}

// A location is formatted while an error is being handled, so the call must not disturb the error
// it belongs to. The two stores get different values, 5 and ENOENT, so that a mix-up between them
// would show.
TEST(OrvExceptionTest, FormatLocationKeepsTheLastError) {
    Platform::SetLastError(5);
    errno = ENOENT;
    const std::wstring location = COrvException::FormatLocation("Orvane::Text::LoadStringResource", "file", 96);
    EXPECT_EQ(Platform::GetLastError(), 5U);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(location, L"Function: 'Orvane::Text::LoadStringResource()'   \nFile: 'file'   \nLine: 96");
}

// The counts run on through both blocks: two from the local object and its copy, the third when
// the handler ends, the fourth when the thrower's scope ends.
TEST(OrvExceptionTest, HookSeesEveryDestruction) {
    const HookRecorder recorder;
    {
        const COrvException local(std::wstring(L"local"));
        const COrvException copy(local);
        static_cast<void>(copy);
    }
    EXPECT_EQ(recorder.Seen(), (std::vector<std::wstring>{L"local", L"local"}));

    // Throw leaves the caller's object in place and throws a copy; both reach the hook once.
    {
        const COrvException thrower(std::wstring(L"thrown"));
        try {
            thrower.Throw();
        } catch (const COrvException&) {}
        // At this point the thrown copy is gone but the thrower is still alive, so exactly one
        // call has been added to the earlier two.
        EXPECT_EQ(recorder.Seen().size(), 3U);
    }
    EXPECT_EQ(recorder.Seen().size(), 4U);
}

}  // namespace
}  // namespace Orvane
