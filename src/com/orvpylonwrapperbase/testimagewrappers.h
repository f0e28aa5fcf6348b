// The test-image objects, which show the "TestImageSelector" enumeration as a number (0 no
// test image, n test image n), and the constant objects that give the highest test-image
// number of each family.
#pragma once

#include <cstdint>
#include <string>

#include <GenApi/Nodes.h>
#include <pylon/Basler1394Enums.h>
#include <pylon/BaslerGigEEnums.h>

#include "com/orvpylonwrapperbase/sourcefiles.h"
#include "com/orvpylonwrapperbase/valuewrapperimplementations.h"

namespace Orvane::Parameters {

// The family's SDK number of test image n is n + kTestImageOffset; the numbers from 1 to the
// offset are pattern entries, which name no test image. The family's table has test images
// 1 to kLastTestImage; the library offers 1 to kMaxTestImage of them as its range.
struct TestImagesGigE {
    using SdkNumber = Basler_GigECamera::TestImageSelectorEnums;
    static constexpr char kClassName[] = "TestImageWrapperGigE";
    static constexpr const char* kSourceFile = SourceFiles::kEnumWrappersGigE;
    static constexpr std::int64_t kTestImageOffset = 17;
    static constexpr std::int64_t kMaxTestImage = 5;
    static constexpr std::int64_t kLastTestImage = 7;
};

struct TestImages1394 {
    using SdkNumber = Basler_IIDC1394CameraParams::TestImageSelectorEnums;
    static constexpr char kClassName[] = "TestImageWrapper1394";
    static constexpr const char* kSourceFile = SourceFiles::kEnumWrappers1394;
    static constexpr std::int64_t kTestImageOffset = 0;
    static constexpr std::int64_t kMaxTestImage = 6;
    static constexpr std::int64_t kLastTestImage = 6;
};

std::wstring TestImageOutOfRangeText(std::int64_t number, std::int64_t lastTestImage);
std::wstring PatternEntryText(const GenApi::IEnumEntry* entry, std::int64_t sdkNumber);

// Every test image of the family's table is accepted, also those beyond the library's
// maximum, so that a number read back from the camera can be written again. Numbers that
// name no test image are refused before the SDK is called, and a pattern entry set by other
// software fails GetValue.
template <typename Family>
class TestImageWrapper
    : public NodeParameter<IntegerWrapper, GenApi::IEnumerationT<typename Family::SdkNumber>, Family> {
public:
    using SdkNumber = typename Family::SdkNumber;
    using Node = GenApi::IEnumerationT<SdkNumber>;

    explicit TestImageWrapper(Node* node) : NodeParameter<IntegerWrapper, Node, Family>(node) {}

    std::int64_t GetValue() override { return Read(ORV_SITE_IN(Family::kSourceFile, kGetValue.text)); }

    void PutValue(std::int64_t number) override {
        if (number < 0 || number > Family::kLastTestImage) {
            ThrowParameterError(TestImageOutOfRangeText(number, Family::kLastTestImage),
                                ORV_SITE_IN(Family::kSourceFile, kPutValue.text));
        }
        const auto entry = static_cast<SdkNumber>(number == 0 ? 0 : number + Family::kTestImageOffset);
        Diagnostics::GuardSdkCall(ORV_SITE_IN(Family::kSourceFile, kPutValue.text),
                                  [this, entry] { *this->m_node = entry; });
    }

    std::int64_t GetMinValue() override { return 0; }
    std::int64_t GetMaxValue() override { return Family::kMaxTestImage; }
    std::int64_t GetIncrement() override { return 1; }
    std::int64_t operator()() override { return Read(ORV_SITE_IN(Family::kSourceFile, kOperatorCall.text)); }

private:
    std::int64_t Read(const Diagnostics::SourceSite& site) {
        const std::int64_t entry = Diagnostics::GuardSdkCall(site, [this] { return std::int64_t{(*this->m_node)()}; });
        if (entry == 0) return 0;
        if (entry > Family::kTestImageOffset) return entry - Family::kTestImageOffset;
        const std::wstring text = Diagnostics::GuardSdkCall(site, [this, entry] {
            return PatternEntryText(this->m_node->GetEntry(static_cast<SdkNumber>(entry)), entry);
        });
        ThrowParameterError(text, site);
    }

    static constexpr auto kGetValue = Qualify(Family::kClassName, "GetValue");
    static constexpr auto kPutValue = Qualify(Family::kClassName, "PutValue");
    static constexpr auto kOperatorCall = Qualify(Family::kClassName, "operator ()");
};

// Constants that bind no feature and call nothing: always there and readable, never
// writable; PutValue ignores its argument.
template <typename Family>
class MaxTestImageWrapper : public IntegerWrapper {
public:
    bool IsImplemented() override { return true; }
    bool IsReadable() override { return true; }
    bool IsWritable() override { return false; }
    std::int64_t GetValue() override { return Family::kMaxTestImage; }
    void PutValue(std::int64_t /*value*/) override {}
    std::int64_t GetMinValue() override { return Family::kMaxTestImage; }
    std::int64_t GetMaxValue() override { return Family::kMaxTestImage; }
    std::int64_t GetIncrement() override { return 0; }
    std::int64_t operator()() override { return Family::kMaxTestImage; }
};

// Constructed from the SDK camera's member &camera->TestImageSelector.
using TestImageWrapperGigE = TestImageWrapper<TestImagesGigE>;
using TestImageWrapper1394 = TestImageWrapper<TestImages1394>;
using MaxTestImageWrapperGigE = MaxTestImageWrapper<TestImagesGigE>;
using MaxTestImageWrapper1394 = MaxTestImageWrapper<TestImages1394>;

}  // namespace Orvane::Parameters
