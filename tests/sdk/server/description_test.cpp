// The GenICam description a served camera offers, read as a client reads it (the first URL,
// then the document in pieces): our GigE Vision transport's checks accept it, and it has the
// device's own features with their kinds, limits and access, as the emulation describes them.
#include <gtest/gtest.h>

#include <string>

#include "runtime/transport/gigevision/checkeddescription.h"
#include "runtime/transport/gigevision/descriptionurl.h"
#include "servedcamerapeer.h"
#include "server/servedcamera.h"
#include "support/testfiles.h"

namespace {

using namespace OrvSdk::Server;
using ServerTest::Command;

// Reads the description out of a ServedCamera by handing it GVCP commands directly, without a
// socket, and checks the XML as text. ServedDescription sets up the camera over an emulated
// device, with NoStream standing where a stream would be, since reading memory sends no frames. It
// follows the URL to the document, reads that in pieces and passes it through the client
// transport's own check. The tests then search the plain text with Has and NodeText, so they
// depend on its exact line breaks and indentation as well as on its content.
class NoStream final : public IStreamControl {
public:
    void Start(const StreamDestination&) override {}
    void Stop() override {}
    void Resend(std::uint64_t, std::uint32_t, std::uint32_t) override {}
    void SendTestPacket(const StreamDestination&) override {}
    std::uint16_t SourcePort() const override { return 0; }
};

// The description the camera serves, checked as our transport checks it.
std::string ServedDescription(OrvSdk::Emulation::EmulatedDevice& device, bool zipped = false) {
    // The stream, the clock and the settings are declared before the camera that is built from
    // them, so they outlive it.
    NoStream stream;
    CameraClock clock;
    ServedCameraSettings settings;
    settings.featureNames = device.GetFeatureNames();
    settings.featureTraits = TraitsOf(device);
    settings.currentLayout = [&device] { return device.CurrentLayout(); };
    settings.zippedDescription = zipped;
    ServedCamera camera(device, settings, stream, clock);
    const auto read = [&camera](std::uint32_t address, std::uint32_t count) {
        const std::vector<std::uint8_t> bytes = Command(0x0084, {address, count});
        const auto answer = camera.Respond(bytes.data(), bytes.size(), {0x7F000002, 5000}, ServedCamera::Clock::now());
        // The data follows 12 bytes, GVCP's header of 8 and the repeated address of 4: a read of
        // 512 is answered with 524. The check is not fatal, as a lambda that returns a value
        // cannot use ASSERT; no answer gives an empty string.
        EXPECT_TRUE(answer && answer->size() == 12 + count);
        return answer ? std::string(answer->begin() + 12, answer->end()) : std::string();
    };
    // The whole URL register is read; c_str() below ends the text at its first zero, whatever
    // follows.
    const std::string url = read(0x0200, 512);
    const OrvSdk::GigEVision::DescriptionLocation location = OrvSdk::GigEVision::ParseDescriptionUrl(url.c_str());
    EXPECT_EQ(location.zipped, zipped) << url;
    std::string document;
    for (std::uint32_t offset = 0; offset < location.size; offset += 512) {
        // GVCP reads memory in multiples of four bytes, so the last piece is rounded up. A
        // document of 1030 bytes takes 512, 512 and, for the 6 left, (6 + 3) / 4 * 4 = 8.
        const std::uint32_t count = std::min<std::uint32_t>(512, (location.size - offset + 3) / 4 * 4);
        document += read(location.address + offset, count);
    }
    // Cuts the bytes that the rounding added, 1032 back to 1030 in that example, so the check gets
    // exactly the size the URL gives.
    document.resize(location.size);
    return OrvSdk::GigEVision::CheckedPlainDescription(location, document);
}

bool Has(const std::string& document, const std::string& text) { return document.find(text) != std::string::npos; }

TEST(ServedDescription, OffersEveryFeatureOfTheDeviceAndPassesOurTransportsChecks) {
    ServerTest::EmulatedGigEDevice emulated;
    const std::string document = ServedDescription(emulated.Device());
    // Every feature and category in the tree below the root.
    for (const std::string& name : emulated.Device().GetFeatureNames()) {
        if (name == "Root") continue;
        EXPECT_TRUE(Has(document, "<pFeature>" + name + "</pFeature>")) << name;
    }
    // The line break and indentation are part of the match: a feature must follow directly, so an
    // empty category fails.
    EXPECT_TRUE(Has(document, "<Category Name=\"ImageFormatControl\">\n    <pFeature>"));
    // The element depends on the feature's kind, and the name must be its only attribute, as the
    // searched text closes the tag right after it.
    struct Node {
        const char* element;
        const char* name;
    } const nodes[] = {
        {"Integer", "Width"},           {"Float", "ExposureTimeAbs"},    {"Boolean", "AcquisitionFrameRateEnable"},
        {"Enumeration", "PixelFormat"}, {"Command", "AcquisitionStart"}, {"IntReg", "PayloadSize"},
        {"StringReg", "DeviceUserID"},  {"Command", "TriggerSoftware"},
    };
    for (const Node& node : nodes) {
        EXPECT_TRUE(Has(document, std::string("<") + node.element + " Name=\"" + node.name + "\">")) << node.name;
    }
    EXPECT_TRUE(Has(document, "<EnumEntry Name=\"YUV422Packed\">"));
    EXPECT_TRUE(Has(document, "<IntReg Name=\"SensorWidth_Value\">\n    <Address>"));
}

TEST(ServedDescription, ZippedItIsTheSameDocument) {
    ServerTest::EmulatedGigEDevice emulated;
    // Both calls return plain text, so this compares the documents after unpacking, not the bytes
    // served.
    EXPECT_EQ(ServedDescription(emulated.Device(), true), ServedDescription(emulated.Device()));
}

// The text of the feature node `element` named `name`, up to its end.
std::string NodeText(const std::string& document, const std::string& element, const std::string& name) {
    // The closing quote is part of the search, so ExposureTime does not find ExposureTimeAbs. A
    // node that is not there gives an empty text, in which Has finds nothing.
    const std::size_t start = document.find("<" + element + " Name=\"" + name + "\">");
    if (start == std::string::npos) return {};
    return document.substr(start, document.find("</" + element + ">", start) - start);
}

// The features that set the image layout are locked by TLParamsLocked, as the camera locks
// them while it acquires; renamed and added features are there by their names, with units.
TEST(ServedDescription, LocksTheLayoutAndOffersRenamedAndAddedFeatures) {
    const std::string path = OrvTest::TestFilePath(".json");
    OrvTest::WriteFileText(path, R"({"devices": [{"deviceClass": "BaslerGigE", "features": {
        "ExposureTime": {"renames": "ExposureTimeAbs", "unit": "us"},
        "ImageHeight": {"renames": "Height"},
        "Gamma": {"kind": "float", "min": 0.25, "max": 4.0}}}]})");
    ServerTest::EmulatedGigEDevice emulated(path);
    const std::string document = ServedDescription(emulated.Device());
    const std::string locked = "<pIsLocked>TLParamsLocked</pIsLocked>";
    // ImageHeight is looked up by its new name: the lock has to follow the feature through its
    // renaming.
    for (const char* name : {"Width", "ImageHeight", "OffsetX", "OffsetY", "BinningHorizontal", "BinningVertical"})
        EXPECT_TRUE(Has(NodeText(document, "Integer", name), locked)) << name;
    EXPECT_TRUE(Has(NodeText(document, "Enumeration", "PixelFormat"), locked));
    EXPECT_FALSE(Has(NodeText(document, "Integer", "GainRaw"), locked));
    const std::string exposure = NodeText(document, "Float", "ExposureTime");
    EXPECT_TRUE(Has(exposure, "<Unit>us</Unit>")) << exposure;
    EXPECT_FALSE(Has(exposure, locked));
    EXPECT_FALSE(Has(document, "Name=\"ExposureTimeAbs\""));
    EXPECT_FALSE(Has(NodeText(document, "Float", "Gamma"), "<Unit>"));
    // A missing node would have no unit either, so this shows that Gamma is offered at all.
    EXPECT_TRUE(Has(document, "<pFeature>Gamma</pFeature>"));
}

TEST(ServedDescription, FollowsTheEmulationsDescriptionOfTheDevice) {
    const std::string path = OrvTest::TestFilePath(".json");
    OrvTest::WriteFileText(path, R"({"devices": [{"deviceClass": "BaslerGigE", "features": {
        "BalanceWhiteAuto": null,
        "GainRaw": {"access": "RO"},
        "BlackLevelRaw": {"access": "NA"}}}]})");
    ServerTest::EmulatedGigEDevice emulated(path);
    const std::string document = ServedDescription(emulated.Device());
    // Searched without a tag around it: neither the node nor a reference to it from a category may
    // remain.
    EXPECT_FALSE(Has(document, "BalanceWhiteAuto"));
    EXPECT_TRUE(Has(document, "<IntReg Name=\"GainRaw_Value\">\n    <Address>"));
    const std::size_t gain = document.find("<IntReg Name=\"GainRaw_Value\">");
    // Equal positions mean that the first access mode after the register's start is RO. The check
    // above shows the register is there; without it both searches could fail and still compare
    // equal.
    EXPECT_EQ(document.find("<AccessMode>RO</AccessMode>", gain), document.find("<AccessMode>", gain));
    const std::size_t blackLevel = document.find("<Integer Name=\"BlackLevelRaw\">");
    ASSERT_NE(blackLevel, std::string::npos);
    // The availability must be the node's first child: one character past the line break and four
    // spaces of indentation, so a line break at 200 puts the tag at 205.
    EXPECT_EQ(document.find("<pIsAvailable>", blackLevel), document.find('\n', blackLevel) + 5);
}

}  // namespace
