// The library as an application sees it: only the public headers and the shared library.
// Its load-time work has read "LCID" from the settings store that ctest points it at.
#include <gtest/gtest.h>

#include <orvpylonwrapper3x/orvexception.h>
#include <orvpylonwrapper3x/orvlanguage.h>

namespace {

int g_destroyed = 0;
void CountDestruction(const Orvane::COrvException& /*exception*/) noexcept { ++g_destroyed; }

TEST(LibraryLoadGermanTest, MessagesFollowTheStoredLanguage) {
    const Orvane::COrvException exception(Orvane::StringId{0x6009});
    EXPECT_EQ(exception.GetCode(), static_cast<std::int32_t>(0x80436009U));
    EXPECT_EQ(exception.GetDescription(), L"Die Zusatzkamera kann nicht als Hauptkamera benutzt werden.");
}

TEST(LibraryLoadEnglishTest, MessagesAreEnglishWithoutAStoredLanguage) {
    const Orvane::COrvException exception(Orvane::StringId{0x6009});
    EXPECT_EQ(exception.GetDescription(), L"The auxiliary camera can not be used as main camera.");
}

TEST(LibraryLoadEnglishTest, ApplicationHookSeesTheLibrarysExceptions) {
    const Orvane::ExceptionHookAction previous = Orvane::SetExceptionHookAction(&CountDestruction);
    try {
        Orvane::COrvException(Orvane::ErrorCode{0}).Throw();
    } catch (const Orvane::COrvException& exception) {
        EXPECT_EQ(exception.GetCode(), Orvane::COrvException::kGeneralError);
    }
    Orvane::SetExceptionHookAction(previous);
    // The success-code exception, its replacement and the thrown copy.
    EXPECT_EQ(g_destroyed, 3);
}

TEST(LibraryLoadEnglishTest, StoredLanguageRoundTrips) {
    EXPECT_EQ(Orvane::GetStoredLanguage(), 0U);
    Orvane::StoreLanguage(1031);
    EXPECT_EQ(Orvane::GetStoredLanguage(), 1031U);
    Orvane::StoreLanguage(0);
    EXPECT_EQ(Orvane::GetStoredLanguage(), 0U);
}

}  // namespace
