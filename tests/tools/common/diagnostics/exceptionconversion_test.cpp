/*
 * Checks the two functions that work on the exception being handled: FromCurrentException, which
 * turns it into a COrvException, and ReportCurrentException, which passes it to the exception
 * hook. Two templates, Convert and Report, throw a value of the wanted type and call the function
 * inside catch (...), since it takes no exception as a parameter. Report also swaps the
 * process-wide hook for one that records descriptions in a vector reached through a global
 * pointer.
 */
#include "tools/common/diagnostics/exceptionconversion.h"

#include <gtest/gtest.h>

#include <boost/system/system_error.hpp>
#include <cerrno>
#include <new>
#include <vector>

#include "support/hresult.h"
#include "tools/common/diagnostics/outofmemory.h"

namespace Orvane::Exception {
namespace {

using OrvTest::Hresult;
const std::wstring kLocation = L"Function: 'Test()'   \nFile: 'test'   \nLine: 1";

// The static type of the argument picks the clause under test. A literal such as L"abc" is bound
// as an array, but the throw expression turns it into a const wchar_t pointer.
template <typename Thrown>
COrvException Convert(const Thrown& thrown) {
    try {
        throw thrown;
    } catch (...) {
        return FromCurrentException(kLocation);
    }
}

TEST(ExceptionConversionTest, EachClauseBuildsTheRightException) {
    const COrvException fromText = Convert(L"abc");
    EXPECT_EQ(fromText.GetCode(), COrvException::kGeneralError);
    EXPECT_EQ(fromText.GetDescription(), L"abc");
    EXPECT_EQ(fromText.GetSource(), kLocation);
    EXPECT_TRUE(fromText.HasSource());

    // A null text must give an empty description instead of being read.
    const COrvException fromNullText = Convert(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(fromNullText.GetDescription(), L"");

    // The cast matters: a long is taken as a finished HRESULT and gets no location, while the int
    // further down is taken as a string id.
    const COrvException fromHResult = Convert(static_cast<long>(0x80004005L));
    EXPECT_EQ(fromHResult.GetCode(), Hresult(0x80004005));
    EXPECT_FALSE(fromHResult.HasSource());

    // The id fills the low half of the code: 0x6008 becomes 0x80436008. The text is looked up
    // under the same id, and rfind with position 0 tests only how it starts.
    const COrvException fromId = Convert(0x6008);
    EXPECT_EQ(fromId.GetCode(), Hresult(0x80436008));
    EXPECT_EQ(fromId.GetDescription().rfind(L"Unable to detect a digital camera.", 0), 0U);
    EXPECT_EQ(fromId.GetSource(), kLocation);

    const COrvException fromStd = Convert(std::runtime_error("bad"));
    EXPECT_EQ(fromStd.GetCode(), COrvException::kGeneralError);
    EXPECT_EQ(fromStd.GetDescription(), L"bad");
    EXPECT_EQ(fromStd.GetSource(), kLocation);

    // errno 13 is EACCES: access denied, not the Win32 number 13.
    const COrvException fromBoost =
        Convert(boost::system::system_error(boost::system::error_code(EACCES, boost::system::generic_category())));
    EXPECT_EQ(fromBoost.GetCode(), Hresult(0x80070005));
    EXPECT_EQ(fromBoost.GetSource(), kLocation);
}

// An exception that is already a COrvException does not receive kLocation, even though its own
// source is empty.
TEST(ExceptionConversionTest, ModuleExceptionIsCopiedWithoutLocation) {
    const COrvException converted = Convert(COrvException(std::wstring(L"own")));
    EXPECT_EQ(converted.GetDescription(), L"own");
    EXPECT_FALSE(converted.HasSource());
    EXPECT_TRUE(converted.GetSource().empty());
}

// No conversion exists for a double, so it leaves FromCurrentException, and thus Convert's
// handler, with its type unchanged.
TEST(ExceptionConversionTest, OtherTypesPassThrough) { EXPECT_THROW(Convert(2.5), double); }

// The hook is a plain function without a context argument, so it finds its target vector through
// this pointer. Null means that nothing is recorded.
std::vector<std::wstring>* g_reported = nullptr;
void Record(const COrvException& exception) noexcept {
    if (g_reported) g_reported->push_back(exception.GetDescription());
}

// Returns the descriptions the hook received for one thrown value. The whole vector is compared by
// the callers, so a second report of the same exception would fail the test too.
template <typename Thrown>
std::vector<std::wstring> Report(const Thrown& thrown) {
    std::vector<std::wstring> reported;
    g_reported = &reported;
    const ExceptionHookAction previous = SetExceptionHookAction(&Record);
    try {
        throw thrown;
    } catch (...) {
        ReportCurrentException(kLocation);
    }
    // The old hook comes back and the pointer is cleared before the local vector goes out of
    // scope; otherwise a later exception would be written through a dangling pointer.
    SetExceptionHookAction(previous);
    g_reported = nullptr;
    return reported;
}

TEST(ExceptionConversionTest, ReportPassesOneExceptionToTheHook) {
    // The reserve has to exist first: the first bad_alloc report uses it up, and the second must
    // give the same text without it.
    PrepareOutOfMemoryProvisions();
    ASSERT_TRUE(HasMemoryReserve());
    EXPECT_EQ(Report(std::bad_alloc()), std::vector<std::wstring>{L"Out of memory - bad_alloc"});
    EXPECT_FALSE(HasMemoryReserve());
    EXPECT_EQ(Report(std::bad_alloc()), std::vector<std::wstring>{L"Out of memory - bad_alloc"});

    // Value 12 of the generic category is ENOMEM, so this Boost error counts as out of memory and
    // has a text of its own, unlike the runtime_error below.
    EXPECT_EQ(Report(boost::system::system_error(boost::system::error_code(12, boost::system::generic_category()))),
              std::vector<std::wstring>{L"Out of memory - Boost"});
    EXPECT_EQ(Report(std::runtime_error("lost")), std::vector<std::wstring>{L"lost"});
}

}  // namespace
}  // namespace Orvane::Exception
