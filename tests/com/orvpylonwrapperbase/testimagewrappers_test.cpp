// The test-image objects and the maximum-test-image constants over emulated cameras
// (tests/fixtures/wrapper/params-testimages.json).
#include "com/orvpylonwrapperbase/testimagewrappers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parametertestsupport.h"
#include "support/raisedexception.h"

namespace Orvane::Parameters {
namespace {

using Orvane::COrvException;
using OrvTest::RaisedBy;
using ::testing::IsEmpty;
using WrapperBaseTesting::CreateCamera;
using WrapperBaseTesting::LocatedAt;
using WrapperBaseTesting::Writes;

// Checks that numbers written to the test-image objects reach the selector of an emulated camera
// as entries, and that entries read back as the same numbers. The fixture opens one SDK session
// and creates cameras of both families on it, two of them for the failure cases. Writes are judged
// by the session's trace, so a test sees what reached the camera as well as what the object
// returns. The trace grows during a test, so tests look at its last line, its whole content or its
// emptiness. The maximum objects take no camera and are compared with the limits of the test-image
// objects.
class TestImageWrappersTest : public ::testing::Test {
protected:
    // Must stay the first member: CreateCamera gets only a serial number, so the session has to
    // exist before the cameras and, by reverse destruction, outlives them.
    OrvTest::SdkSession m_session{OrvTest::FixturePath("params-testimages.json")};
    std::unique_ptr<Pylon::CBaslerGigEInstantCamera> m_gige = CreateCamera<Pylon::CBaslerGigEInstantCamera>("33000001");
    std::unique_ptr<Pylon::CBasler1394InstantCamera> m_1394 = CreateCamera<Pylon::CBasler1394InstantCamera>("33000002");
    // Shows the pattern entry "ColorBar", set by other software.
    std::unique_ptr<Pylon::CBaslerGigEInstantCamera> m_pattern =
        CreateCamera<Pylon::CBaslerGigEInstantCamera>("33000003");
    std::unique_ptr<Pylon::CBaslerGigEInstantCamera> m_missing =
        CreateCamera<Pylon::CBaslerGigEInstantCamera>("33000004");
    // Built on the address of a member of the camera, so these objects have to follow the cameras
    // in declaration order.
    TestImageWrapperGigE m_testImageGigE{&m_gige->TestImageSelector};
    TestImageWrapper1394 m_testImage1394{&m_1394->TestImageSelector};
};

TEST_F(TestImageWrappersTest, NumbersSelectTheTestImagesOfBothFamilies) {
    struct Case {
        IntegerWrapper& wrapper;
        std::int64_t number;
        std::string write;
    };
    // Each 0 follows other numbers of its family, so reading 0 back shows a change and not the
    // starting state, which is also 0.
    const Case cases[] = {
        {m_testImageGigE, 3, "33000001\tTestImageSelector\tTestimage3"},
        {m_testImageGigE, 5, "33000001\tTestImageSelector\tTestimage5"},
        // Beyond the library's maximum, but entries of the family's table.
        {m_testImageGigE, 6, "33000001\tTestImageSelector\tTestimage6"},
        {m_testImageGigE, 7, "33000001\tTestImageSelector\tTestimage7"},
        {m_testImageGigE, 0, "33000001\tTestImageSelector\tOff"},
        {m_testImage1394, 3, "33000002\tTestImageSelector\tTestimage3"},
        {m_testImage1394, 6, "33000002\tTestImageSelector\tTestimage6"},
        {m_testImage1394, 0, "33000002\tTestImageSelector\tOff"},
    };
    for (const Case& c : cases) {
        c.wrapper.PutValue(c.number);
        const std::vector<std::string> writes = Writes(m_session);
        // Stops the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(writes.empty()) << c.write;
        EXPECT_EQ(writes.back(), c.write);
        EXPECT_EQ(c.wrapper.GetValue(), c.number) << c.write;
        EXPECT_EQ(c.wrapper(), c.number) << c.write;
    }
}

TEST_F(TestImageWrappersTest, NumbersThatNameNoTestImageFailAndWriteNothing) {
    TestImageWrapperGigE pattern(&m_pattern->TestImageSelector);
    TestImageWrapperGigE missing(&m_missing->TestImageSelector);
    struct Case {
        const char* function;
        std::function<void()> call;
        std::wstring description;
    };
    // The rejected numbers lie just outside each family's table: 7 fails for 1394 but is a valid
    // entry for GigE, where 8 is the first to fail. The GigE text names 7 as the limit, although
    // GetMaxValue gives 5.
    const Case cases[] = {
        {"TestImageWrapperGigE::PutValue", [&] { m_testImageGigE.PutValue(-1); }, L"Test image -1 is outside 0 to 7"},
        {"TestImageWrapperGigE::PutValue", [&] { m_testImageGigE.PutValue(8); }, L"Test image 8 is outside 0 to 7"},
        {"TestImageWrapper1394::PutValue", [&] { m_testImage1394.PutValue(-1); }, L"Test image -1 is outside 0 to 6"},
        {"TestImageWrapper1394::PutValue", [&] { m_testImage1394.PutValue(7); }, L"Test image 7 is outside 0 to 6"},
        {"TestImageWrapperGigE::GetValue", [&] { pattern.GetValue(); },
         L"The test image selector is set to \"ColorBar\", which is no test image"},
        {"TestImageWrapperGigE::operator ()", [&] { pattern(); },
         L"The test image selector is set to \"ColorBar\", which is no test image"},
        {"TestImageWrapperGigE::GetValue", [&] { missing.GetValue(); },
         L"The camera does not implement the feature TestImageSelector"},
        {"TestImageWrapperGigE::PutValue", [&] { missing.PutValue(1); },
         L"The camera does not implement the feature TestImageSelector"},
    };
    for (const Case& c : cases) {
        // The call runs only here, inside RaisedBy; the lambdas capture locals by reference, which
        // live until the test ends.
        const auto error = RaisedBy<COrvException>(c.call);
        ASSERT_TRUE(error) << c.function;
        EXPECT_EQ(error->GetCode(), COrvException::kGeneralError) << c.function;
        EXPECT_EQ(error->GetDescription(), c.description) << c.function;
        EXPECT_THAT(error->GetSource(), LocatedAt(c.function, WrapperBaseTesting::EnumerationFile(c.function)))
            << c.function;
    }
    // Checked after the loop, so it covers the rejected numbers and the write to the absent
    // feature together.
    EXPECT_THAT(Writes(m_session), IsEmpty());
    EXPECT_EQ(m_testImageGigE.GetValue(), 0);
}

// An application saves the setting and restores it later, also when other software chose a
// test image beyond the library's maximum.
TEST_F(TestImageWrappersTest, WhatGetValueReturnsPutValueAccepts) {
    const auto beyond = CreateCamera<Pylon::CBaslerGigEInstantCamera>("33000005");
    TestImageWrapperGigE testImage(&beyond->TestImageSelector);
    const std::int64_t saved = testImage.GetValue();
    EXPECT_EQ(saved, 7);
    // Moves the selector away from 7 first, so that the restoring write has something to change.
    testImage.PutValue(0);
    testImage.PutValue(saved);
    EXPECT_EQ(testImage.GetValue(), saved);
    // The maximum stays 5 although 7 was just read, so a caller that clamps the saved number to it
    // would restore 5 instead of 7.
    EXPECT_EQ(testImage.GetMaxValue(), 5);
    EXPECT_EQ(Writes(m_session), (std::vector<std::string>{"33000005\tTestImageSelector\tOff",
                                                           "33000005\tTestImageSelector\tTestimage7"}));
}

TEST_F(TestImageWrappersTest, TheLimitsAreConstantsAndNeedNoFeature) {
    TestImageWrapperGigE missing(&m_missing->TestImageSelector);
    // Confirms the premise: the limits below are answered without a selector to ask.
    EXPECT_FALSE(missing.IsImplemented());
    EXPECT_EQ(missing.GetMinValue(), 0);
    EXPECT_EQ(missing.GetMaxValue(), 5);
    EXPECT_EQ(missing.GetIncrement(), 1);
    EXPECT_EQ(m_testImage1394.GetMinValue(), 0);
    EXPECT_EQ(m_testImage1394.GetMaxValue(), 6);
    EXPECT_EQ(m_testImage1394.GetIncrement(), 1);
}

TEST_F(TestImageWrappersTest, TheMaximumObjectsAgreeWithTheTestImageObjectsAndIgnoreWrites) {
    struct Case {
        std::unique_ptr<IntegerWrapper> maximum;
        IntegerWrapper& testImage;
        // A fixed number beside the comparison, since two objects that agree could still both be
        // off.
        std::int64_t expected;
    };
    const Case cases[] = {
        {std::make_unique<MaxTestImageWrapperGigE>(), m_testImageGigE, 5},
        {std::make_unique<MaxTestImageWrapper1394>(), m_testImage1394, 6},
    };
    for (const Case& c : cases) {
        const std::int64_t maximum = c.testImage.GetMaxValue();
        EXPECT_EQ(maximum, c.expected);
        // The const of the case covers the pointer and not the object it owns, so PutValue can be
        // called.
        IntegerWrapper& constant = *c.maximum;
        // 9 differs from both maxima, so a stored write would show in the reads below.
        constant.PutValue(9);
        EXPECT_EQ(constant.GetValue(), maximum);
        EXPECT_EQ(constant(), maximum);
        EXPECT_EQ(constant.GetMinValue(), maximum);
        EXPECT_EQ(constant.GetMaxValue(), maximum);
        // Minimum and maximum coincide, so there is no step, unlike the 1 of the test-image
        // objects.
        EXPECT_EQ(constant.GetIncrement(), 0);
        EXPECT_TRUE(constant.IsImplemented());
        EXPECT_TRUE(constant.IsReadable());
        EXPECT_FALSE(constant.IsWritable());
    }
    EXPECT_THAT(Writes(m_session), IsEmpty());
}

}  // namespace
}  // namespace Orvane::Parameters
