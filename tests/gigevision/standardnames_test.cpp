// A camera that names its features by the GenICam Standard Features Naming Convention
// (fakecamera-standard.xml) through the public API: the parameter objects whose bound name it
// lacks reach its standard features of the same meaning and unit, and those whose standard
// counterpart has another unit stay not implemented, against Aravis's fake camera
// (fakecamera.h).
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "fakecamera.h"
#include "support/environment.h"

namespace {

constexpr const char* kSerial = "21990006";
constexpr const char* kName = "GigE-Standard";
const std::string kStandardDescription = std::string(ORV_GIGE_FIXTURES) + "/fakecamera-standard.xml";

// A parameter object, the camera's standard name for it, and a value it accepts.
struct FloatAlias {
    FloatWrapper& (InstantCameraWrapperBase::*parameter)();
    const char* standard;
    double value;
};
struct IntegerAlias {
    IntegerWrapper& (InstantCameraWrapperBase::*parameter)();
    const char* standard;
    std::int64_t value;
};

const FloatAlias kFloatAliases[] = {
    {&InstantCameraWrapperBase::GetExposureTimeAbs, "ExposureTime", 2000.0},
    {&InstantCameraWrapperBase::GetAcquisitionFrameRateAbs, "AcquisitionFrameRate", 25.0},
    {&InstantCameraWrapperBase::GetAutoExposureTimeAbsLowerLimit, "AutoExposureTimeLowerLimit", 100.0},
    {&InstantCameraWrapperBase::GetAutoExposureTimeAbsUpperLimit, "AutoExposureTimeUpperLimit", 50000.0},
};
const IntegerAlias kIntegerAliases[] = {
    {&InstantCameraWrapperBase::GetAutoFunctionAOIWidth, "AutoFunctionROIWidth", 320},
    {&InstantCameraWrapperBase::GetAutoFunctionAOIHeight, "AutoFunctionROIHeight", 240},
    {&InstantCameraWrapperBase::GetAutoFunctionAOIOffsetX, "AutoFunctionROIOffsetX", 16},
    {&InstantCameraWrapperBase::GetAutoFunctionAOIOffsetY, "AutoFunctionROIOffsetY", 8},
};

class StandardNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_REQUIRE_GIGE_PEER();
        m_discovery.emplace("ORV_GIGE_DISCOVERY", "127.0.0.1");
        m_camera.emplace(kSerial, kName, kStandardDescription);
        ASSERT_TRUE(m_camera->Start());
    }

    std::optional<OrvTest::ScopedEnvironmentVariable> m_discovery;
    std::optional<GigETest::FakeCamera> m_camera;
};

TEST_F(StandardNamesTest, BoundParametersReadAndWriteTheStandardFeatures) {
    {
        auto camera = DetectCamera(kName);
        ASSERT_TRUE(camera);
        camera->Open();
        for (const FloatAlias& alias : kFloatAliases) {
            FloatWrapper& parameter = ((*camera).*alias.parameter)();
            ASSERT_TRUE(parameter.IsImplemented()) << alias.standard;
            parameter.PutValue(alias.value);
            EXPECT_DOUBLE_EQ(parameter.GetValue(), alias.value) << alias.standard;
        }
        for (const IntegerAlias& alias : kIntegerAliases) {
            IntegerWrapper& parameter = ((*camera).*alias.parameter)();
            ASSERT_TRUE(parameter.IsImplemented()) << alias.standard;
            parameter.PutValue(alias.value);
            EXPECT_EQ(parameter.GetValue(), alias.value) << alias.standard;
        }
        // Read-only, over the same frame period as AcquisitionFrameRate.
        FloatWrapper& resulting = camera->GetResultingFrameRateAbs();
        ASSERT_TRUE(resulting.IsImplemented());
        EXPECT_FALSE(resulting.IsWritable());
        EXPECT_DOUBLE_EQ(resulting.GetValue(), 25.0);
        camera->Close();
    }
    // What was written is in the camera's standard features.
    for (const FloatAlias& alias : kFloatAliases)
        EXPECT_DOUBLE_EQ(std::stod(GigETest::CameraValue(alias.standard)), alias.value) << alias.standard;
    for (const IntegerAlias& alias : kIntegerAliases)
        EXPECT_EQ(GigETest::CameraValue(alias.standard), std::to_string(alias.value)) << alias.standard;
}

// GainRaw counts raw steps, Gain decibels; ExposureTimeRaw and BlackLevelRaw likewise differ
// from ExposureTime and BlackLevel. The selector's entries are named ROI1, ROI2, not AOI1,
// AOI2. None of them may be bound to the standard feature.
TEST_F(StandardNamesTest, ParametersWhoseStandardFeatureDiffersStayNotImplemented) {
    for (const char* standard : {"Gain", "ExposureTime", "BlackLevel", "AutoFunctionROISelector"})
        ASSERT_NE(GigETest::CameraValue(standard).find_first_of("0123456789"), std::string::npos) << standard;
    auto camera = DetectCamera(kName);
    ASSERT_TRUE(camera);
    camera->Open();
    for (IntegerWrapper* parameter :
         {&camera->GetGainRaw(), &camera->GetExposureTimeRaw(), &camera->GetBlackLevelRaw()}) {
        EXPECT_FALSE(parameter->IsImplemented());
        EXPECT_THROW(parameter->GetValue(), Orvane::COrvException);
        EXPECT_THROW(parameter->PutValue(1), Orvane::COrvException);
    }
    EXPECT_FALSE(camera->GetAutoFunctionAOISelector().IsImplemented());
    // The features the camera names as the family does are bound as ever.
    EXPECT_TRUE(camera->GetAcquisitionFrameRateEnable().IsImplemented());
    EXPECT_TRUE(camera->GetWidth().IsImplemented());
    camera->Close();
}

}  // namespace
