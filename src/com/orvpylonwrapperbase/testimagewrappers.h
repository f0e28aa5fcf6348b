// The test-image objects, which show the "TestImageSelector" enumeration as a number (0 no
// test image, n test image n), and the constant objects that give the highest test-image
// number of each family.
#pragma once

#include <cstdint>
#include <string>

#include <GenApi/Nodes.h>
#include <pylon/Basler1394Enums.h>
#include <pylon/BaslerGigEEnums.h>

#include "com/orvpylonwrapperbase/valuewrapperimplementations.h"

namespace Orvane::Parameters {

// The family's SDK number of test image n is n + kTestImageOffset; the numbers from 1 to the
// offset are pattern entries, which name no test image.
struct TestImagesGigE {
    using SdkNumber = Basler_GigECamera::TestImageSelectorEnums;
    static constexpr char kClassName[] = "TestImageWrapperGigE";
    static constexpr std::int64_t kTestImageOffset = 17;
    static constexpr std::int64_t kMaxTestImage = 5;
};

struct TestImages1394 {
    using SdkNumber = Basler_IIDC1394CameraParams::TestImageSelectorEnums;
    static constexpr char kClassName[] = "TestImageWrapper1394";
    static constexpr std::int64_t kTestImageOffset = 0;
    static constexpr std::int64_t kMaxTestImage = 6;
};

std::wstring TestImageOutOfRangeText(std::int64_t number, std::int64_t maxTestImage);
std::wstring PatternEntryText(const GenApi::IEnumEntry* entry, std::int64_t sdkNumber);

// Numbers outside 0 to the family's maximum are refused before the SDK is called, and a
// pattern entry set by other software fails GetValue: neither names a test image.
template <typename Family>
class TestImageWrapper
    : public NodeParameter<IntegerWrapper, GenApi::IEnumerationT<typename Family::SdkNumber>, Family::kClassName> {
public:
    using SdkNumber = typename Family::SdkNumber;
    using Node = GenApi::IEnumerationT<SdkNumber>;

    explicit TestImageWrapper(Node* node) : NodeParameter<IntegerWrapper, Node, Family::kClassName>(node) {}

    std::int64_t GetValue() override { return Read(ORV_SITE(kGetValue.text)); }

    void PutValue(std::int64_t number) override {
        if (number < 0 || number > Family::kMaxTestImage) {
            ThrowParameterError(TestImageOutOfRangeText(number, Family::kMaxTestImage), ORV_SITE(kPutValue.text));
        }
        const auto entry = static_cast<SdkNumber>(number == 0 ? 0 : number + Family::kTestImageOffset);
        Diagnostics::GuardSdkCall(ORV_SITE(kPutValue.text), [this, entry] { *this->m_node = entry; });
    }

    std::int64_t GetMinValue() override { return 0; }
    std::int64_t GetMaxValue() override { return Family::kMaxTestImage; }
    std::int64_t GetIncrement() override { return 1; }
    std::int64_t operator()() override { return Read(ORV_SITE(kOperatorCall.text)); }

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

}  // namespace Orvane::Parameters

// Constructed from the SDK camera's member &camera->TestImageSelector.
using TestImageWrapperGigE = Orvane::Parameters::TestImageWrapper<Orvane::Parameters::TestImagesGigE>;
using TestImageWrapper1394 = Orvane::Parameters::TestImageWrapper<Orvane::Parameters::TestImages1394>;
using MaxTestImageWrapperGigE = Orvane::Parameters::MaxTestImageWrapper<Orvane::Parameters::TestImagesGigE>;
using MaxTestImageWrapper1394 = Orvane::Parameters::MaxTestImageWrapper<Orvane::Parameters::TestImages1394>;
