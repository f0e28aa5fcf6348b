// The integer, float and boolean parameter objects over the feature members of emulated
// cameras (tests/fixtures/wrapper/params-values.json).
#include "com/orvpylonwrapperbase/valuewrapperimplementations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
using ::testing::ElementsAre;
using WrapperBaseTesting::LocatedAt;
using WrapperBaseTesting::Writes;

// The GigE camera has every feature, some with a restricted access mode; the 1394 camera
// lacks one feature of each kind.
class ValueWrappersTest : public ::testing::Test {
protected:
    // Declared before the cameras, which are created by serial number on the devices this session
    // describes; it is also destroyed after them.
    OrvTest::SdkSession m_session{OrvTest::FixturePath("params-values.json")};
    std::unique_ptr<Pylon::CBaslerGigEInstantCamera> m_gige =
        WrapperBaseTesting::CreateCamera<Pylon::CBaslerGigEInstantCamera>("31000001");
    // A feature member exists in the camera object even if the device lacks the feature, so its
    // address can be taken and a wrapper built on it. The absence shows only when the wrapper is
    // used.
    std::unique_ptr<Pylon::CBasler1394InstantCamera> m_missing =
        WrapperBaseTesting::CreateCamera<Pylon::CBasler1394InstantCamera>("31000002");
};

TEST_F(ValueWrappersTest, AccessTestsFollowTheAccessModeOfTheFeature) {
    struct Case {
        const char* feature;
        // Held by the common base, so one loop can ask integer, float and boolean objects the same
        // three questions.
        std::unique_ptr<ValueWrapper> wrapper;
        bool implemented, readable, writable;
    };
    // NA and NI are both neither readable nor writable; only IsImplemented tells them apart. None
    // of these questions may throw, not even for an absent feature, because the loop catches
    // nothing.
    Case cases[] = {
        {"RW", std::make_unique<IntegerWrapperImplementation>(&m_gige->Width), true, true, true},
        {"RO", std::make_unique<IntegerWrapperImplementation>(&m_gige->SensorWidth), true, true, false},
        {"WO", std::make_unique<IntegerWrapperImplementation>(&m_gige->BlackLevelRaw), true, false, true},
        {"NA", std::make_unique<IntegerWrapperImplementation>(&m_gige->GainRaw), true, false, false},
        {"NI", std::make_unique<IntegerWrapperImplementation>(&m_missing->AutoFunctionAOIWidth), false, false, false},
        {"float RO", std::make_unique<FloatWrapperImplementation>(&m_gige->ResultingFrameRateAbs), true, true, false},
        {"float NA", std::make_unique<FloatWrapperImplementation>(&m_gige->AutoExposureTimeAbsLowerLimit), true, false,
         false},
        {"float NI", std::make_unique<FloatWrapperImplementation>(&m_missing->ExposureTimeAbs), false, false, false},
        {"boolean RW", std::make_unique<BooleanWrapperImplementation>(&m_gige->AcquisitionFrameRateEnable), true, true,
         true},
        {"boolean NI", std::make_unique<BooleanWrapperImplementation>(&m_missing->AcquisitionFrameRateEnable), false,
         false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.wrapper->IsImplemented(), c.implemented) << c.feature;
        EXPECT_EQ(c.wrapper->IsReadable(), c.readable) << c.feature;
        EXPECT_EQ(c.wrapper->IsWritable(), c.writable) << c.feature;
    }
}

TEST_F(ValueWrappersTest, ReadsAndWritesGoToTheFeature) {
    IntegerWrapperImplementation width(&m_gige->Width);
    EXPECT_EQ(width.GetValue(), 640);
    EXPECT_EQ(width(), 640);
    EXPECT_EQ(width.GetMinValue(), 16);
    EXPECT_EQ(width.GetMaxValue(), 1280);
    EXPECT_EQ(width.GetIncrement(), 16);
    // 320 is a permitted width: it lies within 16 to 1280 and is 19 steps of 16 above the minimum.
    width.PutValue(320);
    EXPECT_EQ(width.GetValue(), 320);
    EXPECT_EQ(width(), 320);

    FloatWrapperImplementation frameRate(&m_gige->AcquisitionFrameRateAbs);
    EXPECT_DOUBLE_EQ(frameRate.GetMinValue(), 1.0);
    EXPECT_DOUBLE_EQ(frameRate.GetMaxValue(), 1000.0);
    // 12.5 fits the range 1 to 1000 and the increment of 0.5, being 23 steps above the minimum,
    // and is exact in binary, so the trace can be compared as text.
    frameRate.PutValue(12.5);
    EXPECT_DOUBLE_EQ(frameRate.GetValue(), 12.5);
    EXPECT_DOUBLE_EQ(frameRate(), 12.5);

    BooleanWrapperImplementation enable(&m_gige->AcquisitionFrameRateEnable);
    // Establishes the starting state, without which the true read below would not prove that the
    // write arrived.
    EXPECT_FALSE(enable.GetValue());
    enable.PutValue(true);
    EXPECT_TRUE(enable.GetValue());
    EXPECT_TRUE(enable());

    // ElementsAre fixes number and order: one line for each PutValue, in call order, and none for
    // the reads of values, limits and increments.
    EXPECT_THAT(Writes(m_session), ElementsAre("31000001\tWidth\t320", "31000001\tAcquisitionFrameRateAbs\t12.5",
                                               "31000001\tAcquisitionFrameRateEnable\ttrue"));
}

TEST_F(ValueWrappersTest, AFloatIncrementIsReadOnlyWhereThereIsOne) {
    FloatWrapperImplementation frameRate(&m_gige->AcquisitionFrameRateAbs);
    EXPECT_TRUE(frameRate.HasIncrement());
    EXPECT_DOUBLE_EQ(frameRate.GetIncrement(), 0.5);
    // The SDK refuses to give the increment of a feature without one, so a read would fail.
    FloatWrapperImplementation exposure(&m_gige->ExposureTimeAbs);
    EXPECT_FALSE(exposure.HasIncrement());
    // 0.0 is the answer for "no increment", returned without an exception. A caller that divides
    // by the increment has to ask HasIncrement first.
    EXPECT_EQ(exposure.GetIncrement(), 0.0);
}

TEST_F(ValueWrappersTest, SdkFailuresReachTheCallerWithTheOperationsNameAndTheSdksText) {
    // All objects are built outside the checked calls, so a constructor that threw on an absent or
    // unavailable feature would fail the test instead of passing for the expected error.
    IntegerWrapperImplementation width(&m_gige->Width);
    IntegerWrapperImplementation missingInteger(&m_missing->AutoFunctionAOIWidth);
    FloatWrapperImplementation notAvailable(&m_gige->AutoExposureTimeAbsLowerLimit);
    FloatWrapperImplementation readOnly(&m_gige->ResultingFrameRateAbs);
    FloatWrapperImplementation missingFloat(&m_missing->ExposureTimeAbs);
    BooleanWrapperImplementation missingBoolean(&m_missing->AcquisitionFrameRateEnable);
    // Each text ends in the feature's own name, so a wrapper that reported another member would
    // not match.
    const std::wstring integerMissing = L"The camera does not implement the feature AutoFunctionAOIWidth";
    const std::wstring floatMissing = L"The camera does not implement the feature ExposureTimeAbs";
    const std::wstring booleanMissing = L"The camera does not implement the feature AcquisitionFrameRateEnable";
    struct Case {
        const char* function;
        std::function<void()> call;
        std::wstring description;
    };
    // 1300 breaks two rules: it exceeds 1280 and is off the step, since 1284 above the minimum is
    // 80.25 steps of 16. The text expected is the one about the maximum. The remaining cases take
    // each operation of the three classes through an absent feature, plus a write to a read-only
    // one and a query of one that is implemented but not available.
    const Case cases[] = {
        {"IntegerWrapperImplementation::PutValue", [&] { width.PutValue(1300); },
         L"Value 1300 must be smaller than or equal to Max = 1280 : Width"},
        {"IntegerWrapperImplementation::GetValue", [&] { missingInteger.GetValue(); }, integerMissing},
        {"IntegerWrapperImplementation::PutValue", [&] { missingInteger.PutValue(16); }, integerMissing},
        {"IntegerWrapperImplementation::GetMinValue", [&] { missingInteger.GetMinValue(); }, integerMissing},
        {"IntegerWrapperImplementation::GetMaxValue", [&] { missingInteger.GetMaxValue(); }, integerMissing},
        {"IntegerWrapperImplementation::GetIncrement", [&] { missingInteger.GetIncrement(); }, integerMissing},
        {"IntegerWrapperImplementation::operator ()", [&] { missingInteger(); }, integerMissing},
        {"FloatWrapperImplementation::PutValue", [&] { readOnly.PutValue(5.0); },
         L"Node is not writable : ResultingFrameRateAbs"},
        {"FloatWrapperImplementation::GetValue", [&] { missingFloat.GetValue(); }, floatMissing},
        {"FloatWrapperImplementation::PutValue", [&] { missingFloat.PutValue(100.0); }, floatMissing},
        {"FloatWrapperImplementation::GetMinValue", [&] { missingFloat.GetMinValue(); }, floatMissing},
        {"FloatWrapperImplementation::GetMaxValue", [&] { missingFloat.GetMaxValue(); }, floatMissing},
        {"FloatWrapperImplementation::HasIncrement", [&] { missingFloat.HasIncrement(); }, floatMissing},
        // GetIncrement asks HasIncrement first, whose failure is reported as its own.
        {"FloatWrapperImplementation::HasIncrement", [&] { missingFloat.GetIncrement(); }, floatMissing},
        {"FloatWrapperImplementation::HasIncrement", [&] { notAvailable.GetIncrement(); },
         L"Node is not available : AutoExposureTimeAbsLowerLimit"},
        {"FloatWrapperImplementation::operator ()", [&] { missingFloat(); }, floatMissing},
        {"BooleanWrapperImplementation::GetValue", [&] { missingBoolean.GetValue(); }, booleanMissing},
        {"BooleanWrapperImplementation::PutValue", [&] { missingBoolean.PutValue(true); }, booleanMissing},
        {"BooleanWrapperImplementation::operator ()", [&] { missingBoolean(); }, booleanMissing},
    };
    for (const Case& c : cases) {
        const auto error = RaisedBy<COrvException>(c.call);
        // Ends the test when nothing was raised, since the lines below dereference the result.
        ASSERT_TRUE(error) << c.function;
        // The code is the same for every kind of failure, so a caller can tell them apart only by
        // the description.
        EXPECT_EQ(error->GetCode(), COrvException::kGeneralError) << c.function;
        EXPECT_EQ(error->GetDescription(), c.description) << c.function;
        // The source has to name the operation in the function column. The file is one constant
        // here, because all three classes are located in the same file, whereas the test-image
        // objects are located by family.
        EXPECT_THAT(error->GetSource(), LocatedAt(c.function, "pylonwrapperbasedefinitions")) << c.function;
    }
    // The refused 1300 left the width at its starting 640; it was not clamped to 1280.
    EXPECT_EQ(width.GetValue(), 640);
}

}  // namespace
}  // namespace Orvane::Parameters
