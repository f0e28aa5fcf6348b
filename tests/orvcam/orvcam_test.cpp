// orvcam's commands list, info, grab, bench and language, and the program as a whole, run as
// a child process (orvcamprocess.h).
#include <gtest/gtest.h>
#if defined(ORVCAM_TEST_PNG)
#include <png.h>
#endif
#if !defined(_WIN32)
#include <unistd.h>
#endif
#include <csignal>
#include <cstdio>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvcamprocess.h"

namespace {

using namespace OrvcamTesting;

// ---- list ----

TEST_F(OrvcamTest, ListsTheDefaultEmulationForScripts) {
    const Result result = Run({"list", "--json", "--emulate"});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    const nlohmann::json devices = nlohmann::json::parse(result.out);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]["deviceClass"], "BaslerGigE");
    EXPECT_EQ(devices[1]["deviceClass"], "Basler1394");
    for (const auto& device : devices) {
        for (const char* field : {"deviceClass", "userDefinedName", "modelName", "serialNumber"})
            EXPECT_FALSE(device.value(field, "").empty()) << field << " in " << device.dump();
    }

    const Result none = Run({"list", "--json", "--emulate=" + kNoDevices});
    EXPECT_EQ(none.exitCode, 0) << Describe(none);
    EXPECT_EQ(nlohmann::json::parse(none.out), nlohmann::json::array());
    const Result noneTable = Run({"list", "--emulate=" + kNoDevices});
    EXPECT_EQ(noneTable.exitCode, 0) << Describe(noneTable);
    EXPECT_EQ(noneTable.out, "No camera found.\n");
}

// Names as the devices carry them (UTF-8), in columns that line up on a terminal: "相机"
// takes four columns, "ä" one.
TEST_F(OrvcamTest, ListShowsNonAsciiNamesInLinedUpColumns) {
    const Result json = Run({"list", "--json", "--emulate=" + kNamedCameras});
    ASSERT_EQ(json.exitCode, 0) << Describe(json);
    const nlohmann::json devices = nlohmann::json::parse(json.out);
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[1]["userDefinedName"], "相机 ä");
    EXPECT_EQ(devices[1]["modelName"], "Modell Ü");

    const Result table = Run({"list", "--emulate=" + kNamedCameras});
    ASSERT_EQ(table.exitCode, 0) << Describe(table);
    EXPECT_NE(table.out.find("\nBaslerGigE    Line 2             "), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("\nBaslerGigE    相机 ä             Modell Ü"), std::string::npos) << table.out;
}

// Whether the output can drive a terminal: a control character other than the line ends, DEL,
// or a C1 control in UTF-8 (U+0080 to U+009F).
bool HasControlCharacters(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
        if (byte == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80)
            return true;
    }
    return false;
}

// Texts of devices, of files and of the library reach the terminal with their control
// characters as \xHH: a name neither clears the screen nor forges a line of a table or a
// message, and the columns count the escaped text. JSON escapes them as JSON does.
TEST_F(OrvcamTest, ControlCharactersOfNamesAndMessagesAreEscaped) {
    const std::string hostile = OrvTest::FixturePath("hostile-names.json");
    const std::string rawName = "Evil\x1b[2J\r\nBaslerGigE    Forged";
    const std::string name = R"(Evil\x1b[2J\x0d\x0aBaslerGigE    Forged)";
    const std::string model = R"(Model\x09X\x9b31m)";
    const fs::path settings = Folder("settings.json");
    OrvTest::WriteFileText(settings, R"({"format": "orvcam-settings", "version": 1,
        "camera": {"deviceClass": "BaslerGigE", "modelName": "M\u001b[2J", "serialNumber": "1"},
        "features": {"Wid\u001bth\r\n": 1}})");
    const fs::path invalid = Folder("invalid.json");
    OrvTest::WriteFileText(invalid, R"({"devices": [{"deviceClass": "BaslerGigE",
        "userDefinedName": "Bad\u001b[2J\r\nX", "serialNumber": ""}]})");

    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;  // a part of standard output
        std::string err;  // a part of standard error
        std::string description = "";
    };
    const Case cases[] = {
        {{"list"}, 0, "\nBaslerGigE    " + name + "  " + model + "  ", ""},
        {{"info", "Evil"}, 0, "Name:          " + name + "\nModel:         " + model + "\n", ""},
        {{"info", "Nope"}, 3, "", "cameras present:\nDEVICE CLASS  USER-DEFINED NAME"},
        {{"info", "Nope", "--any"}, 0, "", "taking '" + name + "' (BaslerGigE, serial 61000001)\n"},
        {{"info", "--serial", "x\x1b[2J"}, 3, "", R"(no camera with the serial number 'x\x1b[2J'; cameras)"},
        {{"load", "Plain", settings.string()},
         1,
         "",
         R"(saved from 'M\x1b[2J' (BaslerGigE, serial 1), this camera is)"},
        {{"load", "Plain", settings.string()}, 1, "", "orvcam: Wid\\x1bth\\x0d\\x0a: unknown feature\n"},
        {{"list"}, 1, "", R"(device 1 ("Bad\x1b[2J\x0d\x0aX"): field "serialNumber")", invalid.string()},
    };
    for (const Case& test : cases) {
        std::vector<std::string> arguments = test.arguments;
        arguments.push_back("--emulate=" + (test.description.empty() ? hostile : test.description));
        const Result result = Run(arguments);
        const std::string what = test.arguments[0] + " " + test.arguments.back() + "\n" + Describe(result);
        EXPECT_EQ(result.exitCode, test.exitCode) << what;
        EXPECT_NE(result.out.find(test.out), std::string::npos) << what;
        EXPECT_NE(result.err.find(test.err), std::string::npos) << what;
        EXPECT_FALSE(HasControlCharacters(result.out + result.err)) << what;
        // the table's columns line up as the escaped text shows
        for (const std::string& text : {result.out, result.err}) {
            const std::size_t header = text.find("DEVICE CLASS");
            const std::size_t row = text.find("\nBaslerGigE    Evil");
            if (header == std::string::npos || row == std::string::npos) continue;
            EXPECT_EQ(text.find("MODEL", header) - header, text.find("Model", row) - row - 1) << what;
            EXPECT_EQ(text.find("SERIAL", header) - header, text.find("61000001", row) - row - 1) << what;
        }
    }

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"list", "--json"}, {"info", "Evil", "--json"}}) {
        std::vector<std::string> withEmulation = arguments;
        withEmulation.push_back("--emulate=" + hostile);
        const Result result = Run(withEmulation);
        ASSERT_EQ(result.exitCode, 0) << Describe(result);
        EXPECT_FALSE(HasControlCharacters(result.out)) << result.out;
        EXPECT_NE(result.out.find(R"("Evil\u001b[2J\r\nBaslerGigE    Forged")"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(R"("Model\tX\u009b31m")"), std::string::npos) << result.out;
        const nlohmann::json document = nlohmann::json::parse(result.out);
        const nlohmann::json& device = arguments[0] == "list" ? document[0] : document["device"];
        EXPECT_EQ(device["userDefinedName"], rawName);
        EXPECT_EQ(device["modelName"], "Model\tX\u009b31m");
    }
}

TEST_F(OrvcamTest, ListReportsADescriptionTooDeepToRead) {
    const fs::path description = Folder("deep.json");
    OrvTest::WriteFileText(description, "{\"devices\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
    const Result result = Run({"list", "--emulate=" + description.string()});
    EXPECT_EQ(result.exitCode, 1) << Describe(result);
    EXPECT_NE(result.err.find(description.string() + ": its values are nested deeper than 64 levels"),
              std::string::npos)
        << Describe(result).substr(0, 500);
}

// ---- info ----

TEST_F(OrvcamTest, InfoShowsEveryFeatureAndWhyOneCannotBeRead) {
    const Result result = Run({"info", "Faulty", "--json", "--emulate=" + kCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    const nlohmann::json info = nlohmann::json::parse(result.out);
    EXPECT_EQ(info["device"]["friendlyName"], "Faulty Reads (31000005)");

    const std::set<std::string> expected = {"SensorWidth",
                                            "SensorHeight",
                                            "WidthMax",
                                            "HeightMax",
                                            "OffsetX",
                                            "OffsetY",
                                            "Width",
                                            "Height",
                                            "AutoFunctionAOIWidth",
                                            "AutoFunctionAOIHeight",
                                            "AutoFunctionAOIOffsetX",
                                            "AutoFunctionAOIOffsetY",
                                            "BinningHorizontal",
                                            "BinningVertical",
                                            "ExposureTimeRaw",
                                            "GainRaw",
                                            "BlackLevelRaw",
                                            "AutoGainRawLowerLimit",
                                            "AutoGainRawUpperLimit",
                                            "ResultingFrameRateAbs",
                                            "AcquisitionFrameRateAbs",
                                            "AcquisitionFrameRateEnable",
                                            "ExposureTimeAbs",
                                            "ExposureTimeBaseAbs",
                                            "AutoExposureTimeAbsLowerLimit",
                                            "AutoExposureTimeAbsUpperLimit",
                                            "TestImage",
                                            "MaxTestImage",
                                            "TriggerMode",
                                            "AcquisitionMode",
                                            "TriggerActivation",
                                            "AutoFunctionAOISelector",
                                            "ExposureMode",
                                            "AutoFunctionProfile",
                                            "ExposureAuto",
                                            "GainAuto",
                                            "PixelFormat",
                                            "BalanceWhiteAuto"};
    // The camera's other features follow the camera interface's, by name.
    const std::vector<std::string> cameraOwn = {
        "DeviceModelName",          "DeviceUserID",      "GevSCPD",      "GevSCPSPacketSize",
        "GevStreamChannelSelector", "ParameterSelector", "RemoveLimits", "TriggerSoftware"};
    std::map<std::string, nlohmann::json> features;
    for (const auto& feature : info["features"]) features[feature["name"]] = feature;
    std::set<std::string> names;
    for (std::size_t index = 0; index < expected.size(); ++index) names.insert(info["features"][index]["name"]);
    EXPECT_EQ(names, expected);
    ASSERT_EQ(info["features"].size(), expected.size() + cameraOwn.size());
    for (std::size_t index = 0; index < cameraOwn.size(); ++index)
        EXPECT_EQ(info["features"][expected.size() + index]["name"], cameraOwn[index]);
    EXPECT_EQ(features["GevSCPSPacketSize"]["value"], 1500);
    EXPECT_EQ(features["GevSCPSPacketSize"]["unit"], "B");
    EXPECT_EQ(features["GevSCPSPacketSize"]["category"], "TransportLayerControl");
    EXPECT_EQ(features["DeviceUserID"]["kind"], "string");
    EXPECT_EQ(features["DeviceUserID"]["value"], "Faulty Reads");
    EXPECT_EQ(features["TriggerSoftware"]["kind"], "command");
    EXPECT_EQ(features["GevStreamChannelSelector"]["entries"], nlohmann::json::array({"StreamChannel0"}));

    EXPECT_EQ(features["Width"]["errors"]["value"], "Emulated read failure");
    EXPECT_EQ(features["Width"]["min"], 16);
    EXPECT_EQ(features["GainRaw"]["implemented"], false);
    EXPECT_FALSE(features["GainRaw"].contains("value"));
    EXPECT_EQ(features["ExposureTimeAbs"]["value"], 10000.0);
    EXPECT_EQ(features["PixelFormat"]["value"], "Mono8");
    EXPECT_EQ(features["PixelFormat"]["offered"], nlohmann::json::array({"Mono8", "YUV422Packed"}));
    EXPECT_EQ(features["MaxTestImage"]["writable"], false);

    const Result table = Run({"info", "Faulty", "--emulate=" + kCameras});
    ASSERT_EQ(table.exitCode, 0) << Describe(table);
    EXPECT_TRUE(std::regex_search(table.out, std::regex("\nWidth +RW +16 +1280 +16 +not available\n"))) << table.out;
    EXPECT_TRUE(std::regex_search(table.out, std::regex("\nGainRaw +NI +not available\n"))) << table.out;
    EXPECT_TRUE(std::regex_search(table.out, std::regex("\nGevSCPSPacketSize +RW +220 +16404 +4 +1500\n")))
        << table.out;
    EXPECT_TRUE(std::regex_search(table.out, std::regex("\nTriggerSoftware +WO +\\(orvcam execute\\)\n"))) << table.out;
}

// ---- grab ----

#if defined(ORVCAM_TEST_PNG)
TEST_F(OrvcamTest, GrabWritesPngFilesWithTheSettingsApplied) {
    const fs::path folder = Folder("images/new");  // created by the tool, parents included
    const Result result =
        Run({"grab", "Small", "--count", "5", "--out", folder.string(), "--set", "Width=32", "--emulate=" + kCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"image-0001.png", "image-0002.png", "image-0003.png",
                                                         "image-0004.png", "image-0005.png"}));
    const PngHeader header = ReadPngHeader(folder / "image-0005.png");
    EXPECT_EQ(header.width, 32u);
    EXPECT_EQ(header.height, 48u);
    EXPECT_EQ(header.bitDepth, 8);
    EXPECT_EQ(header.colourType, PNG_COLOR_TYPE_GRAY);
    EXPECT_NE(ReadFileText(Trace()).find("SetValue\t31000001\tWidth\t32\n"), std::string::npos)
        << ReadFileText(Trace());

    // The summary is the only output when standard output is no terminal: no progress bar.
    EXPECT_TRUE(std::regex_match(result.out, std::regex("Grabbed 5 images, 0 failed, [0-9]+\\.[0-9] frames/s, "
                                                        "[0-9]+\\.[0-9] MB/s\n")))
        << result.out;
    EXPECT_EQ(result.out.find('\r'), std::string::npos);
}

#endif  // ORVCAM_TEST_PNG

TEST_F(OrvcamTest, GrabWritesPgmFilesInTheirBitDepth) {
    const fs::path mono8 = Folder("mono8");
    const Result result =
        Run({"grab", "Small", "-n", "5", "-o", mono8.string(), "--format", "pgm", "--emulate=" + kCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    ASSERT_EQ(FilesIn(mono8).size(), 5u);
    const std::string grey8 = ReadFileText(mono8 / "image-0001.pgm");
    const std::string header8 = "P5\n64 48\n255\n";
    EXPECT_EQ(grey8.substr(0, header8.size()), header8);
    EXPECT_EQ(grey8.size(), header8.size() + std::size_t{64} * 48);

    // A horizontal ramp in Mono16: black at the left, white at the right, big-endian samples.
    const fs::path mono16 = Folder("mono16");
    const Result ramp = Run({"grab", "Mono16", "-n", "1", "-o", mono16.string(), "-f", "pgm", "--emulate=" + kCameras});
    ASSERT_EQ(ramp.exitCode, 0) << Describe(ramp);
    const std::string grey16 = ReadFileText(mono16 / "image-0001.pgm");
    const std::string header16 = "P5\n64 16\n65535\n";
    ASSERT_EQ(grey16.size(), header16.size() + std::size_t{64} * 16 * 2);
    EXPECT_EQ(grey16.substr(0, header16.size()), header16);
    // Row 1: the camera stamps the frame number into the first bytes of row 0.
    const auto sample = [&](std::size_t x) {
        const std::size_t at = header16.size() + 2 * (64 + x);
        return static_cast<unsigned>(static_cast<unsigned char>(grey16[at]) << 8 |
                                     static_cast<unsigned char>(grey16[at + 1]));
    };
    EXPECT_EQ(sample(0), 0u);
    EXPECT_EQ(sample(1), 65535u / 63);
    EXPECT_EQ(sample(63), 65535u);
}

#if defined(ORVCAM_TEST_PNG)
TEST_F(OrvcamTest, GrabWritesMono16As16BitPng) {
    const fs::path folder = Folder("mono16");
    const Result result = Run({"grab", "Mono16", "--count", "2", "--out", folder.string(), "--emulate=" + kCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    const PngHeader header = ReadPngHeader(folder / "image-0002.png");
    EXPECT_EQ(header.width, 64u);
    EXPECT_EQ(header.bitDepth, 16);
    EXPECT_EQ(header.colourType, PNG_COLOR_TYPE_GRAY);
}

TEST_F(OrvcamTest, GrabConvertsYuv422PackedToRgb) {
    const fs::path folder = Folder("colour");
    const Result result = Run({"grab", "Colour", "--count", "1", "--out", folder.string(), "--emulate=" + kCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (folder / "image-0001.png").c_str())) << image.message;
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_COLOR, PNG_FORMAT_FLAG_COLOR);
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
    ASSERT_EQ(image.width, 64u);

    // Eight bars of eight pixels: white, yellow, cyan, green, magenta, red, blue, black.
    const std::map<int, std::array<int, 3>> bars = {
        {0, {255, 255, 255}}, {1, {255, 255, 0}}, {5, {255, 0, 0}}, {6, {0, 0, 255}}, {7, {0, 0, 0}}};
    for (const auto& [bar, rgb] : bars) {
        const std::size_t at =
            (std::size_t{5} * 64 + static_cast<std::size_t>(bar) * 8 + 4) * 3;  // row 5, the bar's middle
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixels[at + c], rgb[c], 3) << "bar " << bar << " channel " << c;
    }
}

// A PNG file's samples as stored (16-bit ones big-endian), row by row, and its sBIT of grey.
struct PngSamples {
    int bitDepth = 0;
    int colourType = 0;
    int significantBits = 0;  // 0 without sBIT
    std::vector<std::vector<std::uint8_t>> rows;
};

PngSamples ReadPngSamples(const fs::path& path) {
    PngSamples samples;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        ADD_FAILURE() << "cannot open " << path;
        return samples;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng cannot read " << path;
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return samples;
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    samples.bitDepth = png_get_bit_depth(png, info);
    samples.colourType = png_get_color_type(png, info);
    png_color_8p significant = nullptr;
    if (png_get_sBIT(png, info, &significant) != 0) samples.significantBits = significant->gray;
    const png_bytepp rows = png_get_rows(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    for (std::uint32_t y = 0; y < png_get_image_height(png, info); ++y)
        samples.rows.emplace_back(rows[y], rows[y] + rowBytes);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return samples;
}

#endif  // ORVCAM_TEST_PNG

unsigned Sample16(const std::vector<std::uint8_t>& row, std::size_t x) {
    return unsigned{row[2 * x]} << 8 | row[2 * x + 1];
}

// One camera per pixel format, 16 x 16 pixels; the horizontal ramp (16 steps, black to white)
// or the colour bars (two pixels per bar).
const char* const kFormatCameras = R"({ "devices": [
    { "deviceClass": "BaslerGigE", "userDefinedName": "M12", "serialNumber": "33000001", "features": {
        "Width": { "value": 16 }, "Height": { "value": 16 }, "ExposureTimeAbs": { "value": 100.0 },
        "PixelFormat": { "value": "Mono12" }, "TestImageSelector": { "value": "Testimage1" } } },
    { "deviceClass": "BaslerGigE", "userDefinedName": "M12p", "serialNumber": "33000002", "features": {
        "Width": { "value": 16 }, "Height": { "value": 16 }, "ExposureTimeAbs": { "value": 100.0 },
        "PixelFormat": { "value": "Mono12p", "entries": ["Mono8", "Mono12p"] },
        "TestImageSelector": { "value": "Testimage1" } } },
    { "deviceClass": "BaslerGigE", "userDefinedName": "Rgb", "serialNumber": "33000003", "features": {
        "Width": { "value": 16 }, "Height": { "value": 16 }, "ExposureTimeAbs": { "value": 100.0 },
        "PixelFormat": { "value": "RGB8Packed" }, "TestImageSelector": { "value": "Testimage7" } } },
    { "deviceClass": "BaslerGigE", "userDefinedName": "Bgr", "serialNumber": "33000004", "features": {
        "Width": { "value": 16 }, "Height": { "value": 16 }, "ExposureTimeAbs": { "value": 100.0 },
        "PixelFormat": { "value": "BGR8", "entries": ["Mono8", "BGR8"] },
        "TestImageSelector": { "value": "Testimage7" } } },
    { "deviceClass": "BaslerGigE", "userDefinedName": "Bayer", "serialNumber": "33000005", "features": {
        "Width": { "value": 16 }, "Height": { "value": 16 }, "ExposureTimeAbs": { "value": 100.0 },
        "PixelFormat": { "value": "BayerRG8" }, "TestImageSelector": { "value": "Testimage1" } } },
    { "deviceClass": "BaslerGigE", "userDefinedName": "Signed", "serialNumber": "33000006", "features": {
        "Width": { "value": 16 }, "Height": { "value": 16 }, "ExposureTimeAbs": { "value": 100.0 },
        "PixelFormat": { "value": "Mono8Signed" } } } ] })";

class PixelFormatTest : public OrvcamTest {
protected:
    fs::path FormatCameras() const {
        fs::create_directories(Folder("cameras"));
        fs::path file = Folder("cameras") / "formats.json";
        OrvTest::WriteFileText(file, kFormatCameras);
        return file;
    }
};

// Row 1 of the files (row 0 begins with the frame number): 12-bit values as the camera gave
// them in PGM (maximum 4095), scaled to 16 bits in PNG with sBIT 12; packed or not, the same.
TEST_F(PixelFormatTest, GrabWritesDeepMonoAs16BitFilesInTheirBitDepth) {
    const fs::path cameras = FormatCameras();
    for (const char* camera : {"M12", "M12p"}) {
        SCOPED_TRACE(camera);
        const fs::path folder = Folder(std::string("deep-") + camera);
        const Result pgm = Run(
            {"grab", camera, "-n", "1", "-o", (folder / "pgm").string(), "-f", "pgm", "--emulate=" + cameras.string()});
        ASSERT_EQ(pgm.exitCode, 0) << Describe(pgm);
        const std::string grey = ReadFileText(folder / "pgm" / "image-0001.pgm");
        const std::string header = "P5\n16 16\n4095\n";
        ASSERT_EQ(grey.size(), header.size() + std::size_t{16} * 16 * 2);
        EXPECT_EQ(grey.substr(0, header.size()), header);
        const std::vector<std::uint8_t> row1(grey.begin() + static_cast<std::ptrdiff_t>(header.size() + 32),
                                             grey.begin() + static_cast<std::ptrdiff_t>(header.size() + 64));
        EXPECT_EQ(Sample16(row1, 0), 0u);
        EXPECT_EQ(Sample16(row1, 1), 273u);  // 65535 / 15 in 12 bits
        EXPECT_EQ(Sample16(row1, 15), 4095u);
#if defined(ORVCAM_TEST_PNG)

        const Result png =
            Run({"grab", camera, "-n", "1", "-o", (folder / "png").string(), "--emulate=" + cameras.string()});
        ASSERT_EQ(png.exitCode, 0) << Describe(png);
        const PngSamples samples = ReadPngSamples(folder / "png" / "image-0001.png");
        EXPECT_EQ(samples.bitDepth, 16);
        EXPECT_EQ(samples.colourType, PNG_COLOR_TYPE_GRAY);
        EXPECT_EQ(samples.significantBits, 12);
        ASSERT_EQ(samples.rows.size(), 16u);
        EXPECT_EQ(Sample16(samples.rows[1], 1), 273u << 4 | 273u >> 8);
        EXPECT_EQ(Sample16(samples.rows[1], 15), 65535u);
#endif
    }
}

#if defined(ORVCAM_TEST_PNG)
TEST_F(PixelFormatTest, GrabWritesColourAsRgbAndBayerAsItsMosaic) {
    const fs::path cameras = FormatCameras();
    std::map<std::string, PngSamples> files;
    for (const char* camera : {"Rgb", "Bgr", "Bayer"}) {
        const fs::path folder = Folder(camera);
        const Result result = Run({"grab", camera, "-n", "1", "-o", folder.string(), "--emulate=" + cameras.string()});
        ASSERT_EQ(result.exitCode, 0) << camera << Describe(result);
        files[camera] = ReadPngSamples(folder / "image-0001.png");
    }
    const PngSamples& rgb = files["Rgb"];
    EXPECT_EQ(rgb.bitDepth, 8);
    EXPECT_EQ(rgb.colourType, PNG_COLOR_TYPE_RGB);
    ASSERT_EQ(rgb.rows.size(), 16u);
    // Bars of two pixels: white, yellow, cyan, green, magenta, red, blue, black.
    const std::map<int, std::array<int, 3>> bars = {
        {0, {255, 255, 255}}, {1, {255, 255, 0}}, {5, {255, 0, 0}}, {6, {0, 0, 255}}};
    for (const auto& [bar, colour] : bars) {
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(rgb.rows[1][static_cast<std::size_t>(bar) * 6 + c], colour[c], 2) << bar;
    }
    // BGR8 in the file is RGB too.
    EXPECT_EQ(std::vector(files["Bgr"].rows.begin() + 1, files["Bgr"].rows.end()),
              std::vector(rgb.rows.begin() + 1, rgb.rows.end()));
    // The raw mosaic of a grey ramp: the ramp itself.
    const PngSamples& bayer = files["Bayer"];
    EXPECT_EQ(bayer.bitDepth, 8);
    EXPECT_EQ(bayer.colourType, PNG_COLOR_TYPE_GRAY);
    ASSERT_EQ(bayer.rows.size(), 16u);
    EXPECT_EQ(bayer.rows[1][0], 0);
    EXPECT_EQ(bayer.rows[2][15], 255);
}

#endif  // ORVCAM_TEST_PNG

TEST_F(PixelFormatTest, GrabRefusesAPixelFormatItCannotWriteAndWritesNoFile) {
    const fs::path cameras = FormatCameras();
#if defined(ORVCAM_TEST_PNG)
    for (const char* format : {"png", "pgm"}) {
#else
    for (const char* format : {"pgm"}) {
#endif
        const fs::path folder = Folder(std::string("signed-") + format);
        const Result result =
            Run({"grab", "Signed", "-n", "2", "-o", folder.string(), "-f", format, "--emulate=" + cameras.string()});
        EXPECT_EQ(result.exitCode, 1) << Describe(result);
        EXPECT_NE(result.err.find("cannot write images of the pixel format Mono8Signed (0x01080002) as PNG or PGM; "
                                  "use --format raw"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{}) << format;
    }
    const fs::path raw = Folder("signed-raw");
    const Result result =
        Run({"grab", "Signed", "-n", "1", "-o", raw.string(), "-f", "raw", "--emulate=" + cameras.string()});
    EXPECT_EQ(result.exitCode, 0) << Describe(result);
    EXPECT_EQ(FilesIn(raw), (std::vector<std::string>{"image-0001.json", "image-0001.raw"}));
}

TEST_F(OrvcamTest, GrabEndsWithACameraErrorWhenGrabsFailOrTheCameraGoes) {
    const Result failing =
        Run({"grab", "Failing", "--count", "4", "--out", Folder("failing").string(), "--emulate=" + kCameras});
    EXPECT_EQ(failing.exitCode, 1) << Describe(failing);
    EXPECT_TRUE(std::regex_search(failing.out, std::regex("^Grabbed 4 images, 2 failed, "))) << failing.out;
    EXPECT_NE(failing.err.find("2 of 4 grabs failed: Frame incomplete"), std::string::npos) << failing.err;
    EXPECT_EQ(FilesIn(Folder("failing")),
              (std::vector<std::string>{"image-0001" + kDefaultExtension, "image-0003" + kDefaultExtension}));

    const Result removed = Run({"grab", "Removed", "--count", "10", "--emulate=" + kCameras});
    EXPECT_EQ(removed.exitCode, 1) << Describe(removed);
    EXPECT_NE(removed.err.find("the camera was removed after 3 of 10 images"), std::string::npos) << removed.err;
}

// The camera sends its first image and then none for an hour: a timeout below the clock's
// smallest step still ends the grab (before or after that image), as the shortest timeout
// there is, never as none.
TEST_F(OrvcamTest, ATinyTimeoutIsStillATimeout) {
    const std::string silent = "--emulate=" + OrvTest::FixturePath("silent-camera.json");
    for (const char* seconds : {"1e-10", "4e-10", "0.5"}) {
        const Result result =
            RunAtMost(std::chrono::seconds(30), {"grab", "Silent", "--count", "2", "--timeout", seconds, silent});
        EXPECT_EQ(result.exitCode, 1) << seconds << "\n" << Describe(result);
        EXPECT_TRUE(std::regex_search(result.err, std::regex(std::string("no image arrived for ") + seconds +
                                                             " s \\([01] of 2 images\\); see --timeout")))
            << seconds << "\n"
            << Describe(result);
    }
}

// The images of a grab folder: none under a temporary name, and each complete.
void ExpectOnlyCompleteRawImages(const fs::path& folder, std::size_t imageSize) {
    for (const std::string& name : FilesIn(folder)) {
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".raw") {
            EXPECT_EQ(fs::file_size(folder / name), imageSize) << name;
        }
    }
}

// The number in "N of M images not written", 0 without that line.
std::uint64_t NotWritten(const std::string& out) {
    std::smatch match;
    return std::regex_search(out, match, std::regex("\n([0-9]+) of [0-9]+ images not written\n"))
               ? std::stoull(match[1])
               : 0;
}

TEST_F(OrvcamTest, AFailureInsideTheCallbackIsAFailedImageNotATimeout) {
    const fs::path folder = Folder("lost");
    const Result result = Run({"grab", "Lost", "--count", "3", "--out", folder.string(), "--emulate=" + kCameras});
    EXPECT_EQ(result.exitCode, 1) << Describe(result);
    EXPECT_TRUE(std::regex_search(result.out, std::regex("^Grabbed 3 images, 1 failed, "))) << result.out;
    EXPECT_NE(result.err.find("1 of 3 grabs failed: Lost frame"), std::string::npos) << result.err;
    EXPECT_EQ(FilesIn(folder),
              (std::vector<std::string>{"image-0002" + kDefaultExtension, "image-0003" + kDefaultExtension}));
}

// With one image in flight at most, the writer falls behind at once: what it could not take
// is counted, and everything else is on disk.
TEST_F(OrvcamTest, ImagesInFlightAreBoundedAndWhatIsNotWrittenIsCounted) {
    const fs::path folder = Folder("bounded");
    const Result result =
        Run({"grab", "Small", "--count", "300", "--queue", "1", "--out", folder.string(), "--emulate=" + kCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    EXPECT_EQ(FilesIn(folder).size() + NotWritten(result.out), 300u) << result.out;
    ExpectOnlyCompleteRawImages(folder, 0);
}

TEST_F(OrvcamTest, RawImagesGetASidecarWithTheirLayout) {
    const fs::path folder = Folder("raw");
    const Result result =
        Run({"grab", "Small", "--count", "2", "--format", "raw", "--out", folder.string(), "--emulate=" + kCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    EXPECT_EQ(FilesIn(folder),
              (std::vector<std::string>{"image-0001.json", "image-0001.raw", "image-0002.json", "image-0002.raw"}));
    ExpectOnlyCompleteRawImages(folder, std::size_t{64} * 48);
    const nlohmann::json sidecar = nlohmann::json::parse(ReadFileText(folder / "image-0002.json"));
    EXPECT_EQ(sidecar["width"], 64);
    EXPECT_EQ(sidecar["height"], 48);
    EXPECT_EQ(sidecar["pixelFormat"], "Mono8");
    EXPECT_EQ(sidecar["imageNumber"], 2);
    EXPECT_TRUE(std::regex_match(sidecar["timeStamp"].get<std::string>(),
                                 std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{6}Z")))
        << sidecar.dump();
}

// The tEXt chunks of a PNG file, keyword to text, read from the chunk list.
std::map<std::string, std::string> PngTexts(const fs::path& path) {
    const std::string bytes = ReadFileText(path);
    std::map<std::string, std::string> texts;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::size_t length = BigEndian32(bytes, at);
        if (at + 12 + length > bytes.size()) break;
        if (bytes.compare(at + 4, 4, "tEXt") == 0) {
            const std::string data = bytes.substr(at + 8, length);
            const std::size_t zero = data.find('\0');
            if (zero != std::string::npos) texts[data.substr(0, zero)] = data.substr(zero + 1);
        }
        at += 12 + length;
    }
    return texts;
}

// What each image's file says of it, as text: a raw image's sidecar, a PNG file's text chunks.
std::map<std::string, std::string> ImageFileFacts(const fs::path& folder, int image, const std::string& format) {
    char name[32];
    std::snprintf(name, sizeof name, "image-%04d", image);
    if (format == "png") return PngTexts(folder / (std::string(name) + ".png"));
    std::map<std::string, std::string> facts;
    const nlohmann::json sidecar = nlohmann::json::parse(ReadFileText(folder / (std::string(name) + ".json")));
    for (const auto& [key, value] : sidecar.items())
        facts[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return facts;
}

TEST_F(OrvcamTest, EachImageFileTellsWhatTheImageIs) {
    constexpr int kImages = 4;
#if defined(ORVCAM_TEST_PNG)
    const std::vector<std::string> formats = {"raw", "png"};
#else
    const std::vector<std::string> formats = {"raw"};  // (PGM files carry none)
#endif
    for (const std::string& format : formats) {
        SCOPED_TRACE(format);
        const fs::path folder = Folder("facts-" + format);
        const Result result =
            Run({"grab", "Small", "--count", std::to_string(kImages), "--format", format, "--out", folder.string(),
                 "--set", "Width=32", "--set", "OffsetX=16", "--set", "OffsetY=32", "--emulate=" + kCameras});
        ASSERT_EQ(result.exitCode, 0) << Describe(result);
        std::map<std::string, std::string> before;
        for (int image = 1; image <= kImages; ++image) {
            const std::map<std::string, std::string> facts = ImageFileFacts(folder, image, format);
            SCOPED_TRACE(::testing::PrintToString(facts));
            EXPECT_EQ(facts.at("imageNumber"), std::to_string(image));
            EXPECT_EQ(facts.at("offsetX"), "16");
            EXPECT_EQ(facts.at("offsetY"), "32");
            EXPECT_EQ(facts.at("cameraPixelFormat"), "Mono8");
            EXPECT_EQ(facts.at("pixelFormatValue"), std::to_string(0x01080001));
            EXPECT_EQ(facts.at("payloadSize"), std::to_string(32 * 48));
            EXPECT_EQ(facts.at("cameraTickFrequency"), "1000000000");
            EXPECT_EQ(facts.at("cameraTimeStampNs"), facts.at("cameraTimeStamp"));
            EXPECT_EQ(facts.count("timeStamp"), 1u);
            if (!before.empty()) {
                EXPECT_EQ(std::stoull(facts.at("blockId")), std::stoull(before.at("blockId")) + 1);
                EXPECT_GT(std::stoull(facts.at("cameraTimeStamp")), std::stoull(before.at("cameraTimeStamp")));
                EXPECT_GT(std::stoull(facts.at("hostTimeStampNs")), std::stoull(before.at("hostTimeStampNs")));
            }
            before = facts;
        }
    }
}

TEST_F(OrvcamTest, AFolderWithImagesOfAnEarlierRunIsRefusedUnlessOverwrite) {
    const fs::path folder = Folder("again");
    ASSERT_EQ(Run({"grab", "Small", "--count", "3", "--out", folder.string(), "--emulate=" + kCameras}).exitCode, 0);
    // Temporary files of killed runs, as this version and earlier ones named them.
    OrvTest::WriteFileText(folder / ".image-0004.png.4321-7.part", "left by a killed run");
    OrvTest::WriteFileText(folder / ".image-0005.png.part", "left by a killed run");
    fs::remove(Trace());
    const Result refused = Run({"grab", "Small", "--count", "1", "--out", folder.string(), "--emulate=" + kCameras});
    EXPECT_EQ(refused.exitCode, 2) << Describe(refused);
    EXPECT_NE(refused.err.find("holds 5 files of an earlier grab"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadFileText(Trace()).find("Open"), std::string::npos) << ReadFileText(Trace());
    EXPECT_EQ(FilesIn(folder).size(), 5u);

    const Result replaced =
        Run({"grab", "Small", "--count", "1", "--out", folder.string(), "--overwrite", "--emulate=" + kCameras});
    EXPECT_EQ(replaced.exitCode, 0) << Describe(replaced);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"image-0001" + kDefaultExtension});
}

#if !defined(_WIN32)
// Linux: a small file system in a mount namespace, SIGINT, a pseudo-terminal.
// A full disk, made by a small file system mounted in a mount namespace of the run's own.
TEST_F(OrvcamTest, ADiskFullNamesTheReasonAndLeavesNoIncompleteFile) {
    const fs::path folder = Folder("full");
    fs::create_directories(folder);
    const std::string mount = "mount -t tmpfs -o size=16k tmpfs \"$0\"";
    if (Wait(Start({"unshare", "--mount", "sh", "-c", mount, folder.string()})).exitCode != 0)
        GTEST_SKIP() << "no mount namespace for a small file system here";

    // The files stay in the namespace's file system: listed there, before it goes.
    const Result result =
        Wait(Start({"unshare", "--mount", "sh", "-c", mount + " && { \"$@\"; code=$?; ls -a \"$0\"; exit $code; }",
                    folder.string(), ORVCAM_PROGRAM, "grab", "Small", "--count", "30", "--format", "raw", "--out",
                    folder.string(), "--emulate=" + kCameras}));
    EXPECT_EQ(result.exitCode, 1) << Describe(result);
    EXPECT_TRUE(std::regex_search(result.err, std::regex("cannot write .*/image-[0-9]+\\.(raw|json): No space left "
                                                         "on device")))
        << result.err;
    EXPECT_EQ(result.out.find(".part"), std::string::npos) << result.out;
    EXPECT_GT(NotWritten(result.out), 0u) << result.out;
}

// Ctrl-C: grabbing stops, the summary comes, every file is complete, the shells' code 130.
TEST_F(OrvcamTest, CtrlCStopsCleanlyWithTheSummary) {
    const fs::path folder = Folder("interrupted");
    const pid_t child = Start({ORVCAM_PROGRAM, "grab", "Slow", "--count", "100000", "--format", "raw", "--out",
                               folder.string(), "--emulate=" + kCameras});
    ASSERT_GT(child, 0);
    for (int wait = 0; wait < 500 && (!fs::exists(folder / "image-0003.raw")); ++wait) usleep(10000);
    kill(child, SIGINT);
    const Result result = Wait(child);
    EXPECT_EQ(result.exitCode, 130) << Describe(result);
    EXPECT_TRUE(std::regex_search(result.out, std::regex("^Grabbed [0-9]+ images, 0 failed, "))) << result.out;
    ExpectOnlyCompleteRawImages(folder, std::size_t{64} * 16);
    EXPECT_GE(FilesIn(folder).size(), 6u);
    EXPECT_NE(ReadFileText(Trace()).find("StopGrabbing\t31000008"), std::string::npos) << ReadFileText(Trace());
}

// Progress goes to standard error when that is a terminal: count, frames/s, time left.
TEST_F(OrvcamTest, ProgressOnATerminalShowsFramesPerSecondAndTimeLeft) {
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string side = ptsname(terminal);
    const pid_t child = Start({ORVCAM_PROGRAM, "grab", "Slow", "--count", "15", "--emulate=" + kCameras}, {}, side);
    std::string shown;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(terminal, buffer, sizeof buffer);  // ends with EIO when the child is gone
        if (got <= 0) break;
        shown.append(buffer, static_cast<std::size_t>(got));
    }
    close(terminal);
    const Result result = Wait(child);
    EXPECT_EQ(result.exitCode, 0) << Describe(result);
    EXPECT_TRUE(std::regex_search(shown, std::regex("\\] [0-9]+/15  [0-9]+\\.[0-9] frames/s  [0-9]+ s left"))) << shown;
    EXPECT_EQ(result.out.find('\r'), std::string::npos) << result.out;
}

#endif  // !_WIN32

TEST_F(OrvcamTest, RefusedValueIsACameraErrorWithTheLibraryText) {
    const Result result =
        Run({"grab", "Small", "--count", "1", "--set", "AcquisitionMode=MultiFrame", "--emulate=" + kCameras});
    EXPECT_EQ(result.exitCode, 1) << Describe(result);
    EXPECT_NE(result.err.find("0x80430000: AcquisitionMode_MultiFrame is not supported by Basler GigE"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("Function:"), std::string::npos) << result.err;

    const Result verbose = Run(
        {"grab", "Small", "--count", "1", "--set", "AcquisitionMode=MultiFrame", "--verbose", "--emulate=" + kCameras});
    EXPECT_EQ(verbose.exitCode, 1) << Describe(verbose);
    EXPECT_NE(verbose.err.find("Function: 'AcquisitionModesWrapperGigE::PutValue()'"), std::string::npos)
        << verbose.err;
    EXPECT_NE(verbose.err.find("Line: "), std::string::npos) << verbose.err;
}

TEST_F(OrvcamTest, UsageErrorsLeaveTheCameraAlone) {
    struct Case {
        std::vector<std::string> arguments;
        std::string mentioned;  // in the message: what would have been accepted
    };
    std::vector<Case> cases = {
        {{"grab", "--count", "1", "--set", "Bogus=1"}, "PixelFormat, BalanceWhiteAuto"},
        {{"grab", "--count", "1", "--set", "PixelFormat=Mono12"}, "Mono8, YUV422Packed"},
        {{"grab", "--count", "1", "--set", "AcquisitionFrameRateEnable=yes"}, "true, false, 1, 0"},
        {{"grab", "--count", "1", "--set", "Width=12.5"}, "an integer"},
        {{"grab", "--count", "1", "--set", "MaxTestImage=3"}, "unknown feature"},
        {{"grab", "--count", "1", "--set", "Width"}, "FEATURE=VALUE"},
        {{"grab", "--count", "1", "--format", "tiff"}, "tiff"},
        {{"grab"}, "--count"},
        {{"bench", "--set", "Gain=2"}, "GainRaw"},
        {{"language", "fr"}, "fr"},
        // a typing error in the scope would look nowhere and find nothing
        {{"--gige=nosuchif0", "list"}, "--gige: 'nosuchif0' is no network interface of this machine"},
        {{"--gige=127.0.0.300", "list"}, "--gige: '127.0.0.300' is no IPv4 address"},
        {{"--gige=127.0.0.1,,lo", "info"}, "--gige: an empty entry"},
        {{"--gige", "all,127.0.0.1", "list"}, "--gige: 'all' stands alone"},
    };
    // Durations: finite, and small enough for the clock (a NaN or 1e300 would not convert).
    for (const char* seconds : {"nan", "inf", "-inf", "1e300", "-1", "0x1p70", "1e10"}) {
        cases.push_back({{"grab", "--count", "1", "--timeout", seconds}, "--timeout: seconds from 0 to 1000000000"});
        cases.push_back({{"bench", "--seconds", seconds}, "--seconds: seconds above 0 up to 1000000000"});
    }
    cases.push_back({{"bench", "--seconds", "0"}, "--seconds: seconds above 0 up to 1000000000"});
    for (const Case& test : cases) {
        std::vector<std::string> arguments = test.arguments;
        arguments.push_back("--emulate=" + kCameras);
        const Result result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments[arguments.size() - 2] << "\n" << Describe(result);
        EXPECT_NE(result.err.find(test.mentioned), std::string::npos) << result.err;
        EXPECT_EQ(ReadFileText(Trace()).find("Open"), std::string::npos) << ReadFileText(Trace());
    }
}

// DetectCamera falls back to the first camera; the tool takes that only with --any, and
// --serial picks by serial number.
TEST_F(OrvcamTest, TheCameraAskedForOrExitCodeThreeWithTheCamerasPresent) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"info", "Nope"},
                                                      {"grab", "Nope", "--count", "1"},
                                                      {"bench", "Nope", "--seconds", "1"},
                                                      {"info", "line"},  // letter case counts
                                                      {"info", "--serial", "999"}}) {
        std::vector<std::string> withEmulation = arguments;
        withEmulation.push_back("--emulate=" + kNamedCameras);
        const Result result = Run(withEmulation);
        EXPECT_EQ(result.exitCode, 3) << arguments[0] << " " << arguments[1] << "\n" << Describe(result);
        EXPECT_NE(result.err.find("cameras present:\nDEVICE CLASS"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Side"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("41000002"), std::string::npos) << result.err;
        EXPECT_EQ(ReadFileText(Trace()).find("Open"), std::string::npos) << ReadFileText(Trace());
    }

    const Result any = Run({"info", "Nope", "--any", "--json", "--emulate=" + kNamedCameras});
    ASSERT_EQ(any.exitCode, 0) << Describe(any);
    EXPECT_EQ(nlohmann::json::parse(any.out)["device"]["serialNumber"], "41000001");
    EXPECT_NE(any.err.find("no camera named 'Nope', taking 'Line 2'"), std::string::npos) << any.err;

    struct Case {
        std::vector<std::string> arguments;
        std::string serial;
    };
    for (const Case& test : {Case{{"Line"}, "41000001"}, Case{{"相机"}, "41000002"},
                             Case{{"Side"}, "41000003"},  // an IEEE 1394 camera by its name
                             Case{{"--serial", "41000002"}, "41000002"}, Case{{"--serial", "41000003"}, "41000003"}}) {
        std::vector<std::string> arguments = {"info", "--json", "--emulate=" + kNamedCameras};
        arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
        const Result result = Run(arguments);
        ASSERT_EQ(result.exitCode, 0) << test.arguments[0] << "\n" << Describe(result);
        EXPECT_EQ(nlohmann::json::parse(result.out)["device"]["serialNumber"], test.serial) << test.arguments[0];
    }
}

TEST_F(OrvcamTest, InfoShowsDeviceClassAndSerialNumber) {
    const Result table = Run({"info", "相机", "--emulate=" + kNamedCameras});
    ASSERT_EQ(table.exitCode, 0) << Describe(table);
    EXPECT_EQ(table.out.substr(0, table.out.find("Friendly name")),
              "Device class:  BaslerGigE\n"
              "Name:          相机 ä\n"
              "Model:         Modell Ü\n"
              "Serial number: 41000002\n");
    const Result json = Run({"info", "Side", "--json", "--emulate=" + kNamedCameras});
    ASSERT_EQ(json.exitCode, 0) << Describe(json);
    const nlohmann::json device = nlohmann::json::parse(json.out)["device"];
    EXPECT_EQ(device["deviceClass"], "Basler1394");
    EXPECT_EQ(device["serialNumber"], "41000003");
    EXPECT_EQ(device["userDefinedName"], "Side");
}

// Every command that needs the SDK: the library's message, then where the runtime was looked
// for. The program runs with a copy of the library in a folder without the runtime: on Linux
// under its SONAME through LD_LIBRARY_PATH, on Windows beside a copy of the program (with the
// compiler's run-time libraries), where Windows looks first.
TEST_F(OrvcamTest, MissingRuntimeNamesTheFileAndTheFoldersSearched) {
    const fs::path isolated = Folder("isolated");
    fs::create_directories(isolated);
    const fs::path library = ORVCAM_LIBRARY;
    fs::copy_file(library, isolated / library.filename());
#if defined(_WIN32)
    const fs::path programFolder = fs::path(ORVCAM_PROGRAM).parent_path();
    for (const char* file : {"orvcam.exe", "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"})
        fs::copy_file(programFolder / file, isolated / file);
    const std::string program = (isolated / "orvcam.exe").string();
    const std::map<std::string, std::string> environment = {{"PATH", R"(C:\windows\system32;C:\windows)"}};
    // The library's folder as the system names it.
    const std::string folder = fs::absolute(isolated).make_preferred().string();
    const std::string searched =
        "orvcam: hint: the SDK runtime OrvCameraSdk.dll was looked for in the library's folder (" + folder +
        "), its folder orvpylonwrapper3x (" + folder +
        "\\orvpylonwrapper3x) and the absolute folders of PATH (C:\\windows\\system32, C:\\windows)\n";
#else
    const std::string program = ORVCAM_PROGRAM;
    const std::map<std::string, std::string> environment = {{"LD_LIBRARY_PATH", isolated.string()},
                                                            {"PATH", "/usr/bin:/bin"}};
    const std::string searched =
        "orvcam: hint: the SDK runtime libOrvCameraSdk.so was looked for in the library's "
        "folder (" +
        isolated.string() + "), its folder orvpylonwrapper3x (" + isolated.string() +
        "/orvpylonwrapper3x) and the absolute folders of PATH (/usr/bin, /bin)\n";
#endif
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"list"}, {"info"}, {"grab", "--count", "1"}, {"bench", "--seconds", "1"}}) {
        std::vector<std::string> command = {program};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command.push_back("--emulate");
        const Result result = Wait(Start(command, environment));
        EXPECT_EQ(result.exitCode, 1) << arguments[0] << "\n" << Describe(result);
        EXPECT_NE(result.err.find("orvcam: error 0x80436000: A component of the driver"), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find(searched), std::string::npos) << result.err;
    }
}

TEST_F(OrvcamTest, NoCameraIsExitCodeThree) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"info"}, {"grab", "--count", "1"}, {"bench", "--seconds", "1"}}) {
        std::vector<std::string> withEmulation = arguments;
        withEmulation.push_back("--emulate=" + kNoDevices);
        const Result result = Run(withEmulation);
        EXPECT_EQ(result.exitCode, 3) << arguments[0] << "\n" << Describe(result);
        EXPECT_NE(result.err.find("no camera found\norvcam: hint: GigE Vision discovery is off: --gige=INTERFACE"),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("the description of emulated cameras (" + kNoDevices + ") lists none"),
                  std::string::npos)
            << result.err;
    }
}

// Nothing attached is no failure of list, but the user learns why and what to do, once.
TEST_F(OrvcamTest, ListWithNoCameraSaysWhyOnStandardError) {
    for (const bool json : {false, true}) {
        const Result result = Run(json ? std::vector<std::string>{"list", "--json"} : std::vector<std::string>{"list"});
        EXPECT_EQ(result.exitCode, 0) << Describe(result);
        EXPECT_EQ(result.out, json ? "[]\n" : "No camera found.\n");
        EXPECT_EQ(result.err,
                  "orvcam: hint: GigE Vision discovery is off: --gige=INTERFACE, --gige=ADDRESS or --gige=all (or "
                  "ORV_GIGE_DISCOVERY) says where to look; --emulate gives emulated cameras\n");
    }
}

// ---- bench ----

TEST_F(OrvcamTest, BenchForScripts) {
    const Result result = Run({"bench", "Small", "--seconds", "0.3", "--json", "--emulate=" + kCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    const nlohmann::json bench = nlohmann::json::parse(result.out);
    EXPECT_GT(bench["images"].get<int>(), 0);
    EXPECT_EQ(bench["failed"], 0);
    EXPECT_EQ(bench["bytes"], bench["images"].get<int>() * 64 * 48);
    for (const char* key : {"seconds", "framesPerSecond", "megabytesPerSecond", "cpuMillisecondsPerFrame"})
        EXPECT_TRUE(bench[key].is_number()) << key << " in " << bench.dump();
}

TEST_F(OrvcamTest, BenchReportsFramesAndCpuTimePerFrame) {
    const Result result = Run({"bench", "Small", "--seconds", "0.3", "--emulate=" + kCameras});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    EXPECT_TRUE(
        std::regex_match(result.out, std::regex("Grabbed [1-9][0-9]* images, 0 failed, [0-9.]+ frames/s, [0-9.]+ MB/s\n"
                                                "CPU time per frame: [0-9]+\\.[0-9]{3} ms\n")))
        << result.out;
}

// ---- the program as a whole ----

TEST_F(OrvcamTest, VersionUnknownCommandAndDebugTrace) {
    const Result version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0) << Describe(version);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("orvcam [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;

    struct Case {
        std::vector<std::string> arguments;
        std::string word;
    };
    for (const Case& test :
         {Case{{"foo"}, "foo"}, Case{{"--gige", "lo", "foo", "--json"}, "foo"}, Case{{"--emulate", "lsit"}, "lsit"}}) {
        const Result unknown = Run(test.arguments);
        EXPECT_EQ(unknown.exitCode, 2) << Describe(unknown);
        EXPECT_NE(unknown.err.find("orvcam: unknown command '" + test.word + "'"), std::string::npos) << unknown.err;
    }

    // The trace on standard error instead of the file the environment names.
    const Result debug = Run({"list", "--debug", "--emulate"});
    EXPECT_EQ(debug.exitCode, 0) << Describe(debug);
    EXPECT_NE(debug.err.find("PylonInitialize\n"), std::string::npos) << debug.err;
    EXPECT_EQ(ReadFileText(Trace()), "");
}

// ---- language ----

TEST_F(OrvcamTest, LanguageRoundTripAndItsEffectOnMessages) {
    Result result = Run({"language"});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    EXPECT_EQ(result.out, "Stored LCID: auto\nLanguage in effect: English (en)\n");

    ASSERT_EQ(Run({"language", "de"}).exitCode, 0);
#if !defined(_WIN32)  // (Windows keeps it in the registry)
    EXPECT_NE(ReadFileText(LocaleValues()).find("\"LCID\"=dword:00000407"), std::string::npos)
        << ReadFileText(LocaleValues());
#endif
    result = Run({"language"});
    EXPECT_EQ(result.out, "Stored LCID: 1031\nLanguage in effect: German (de)\n");

    // A message of the library's string table, in the stored language.
    const Result german = Run({"info", "--emulate=" + kUnsupportedSdk});
    EXPECT_EQ(german.exitCode, 1) << Describe(german);
    EXPECT_NE(german.err.find("0x80436001: Die Version des installierten Basler Pylon Treibers ist 3.3.0.0."),
              std::string::npos)
        << german.err;

    ASSERT_EQ(Run({"language", "en"}).exitCode, 0);
    result = Run({"language"});
    EXPECT_EQ(result.out, "Stored LCID: 1033\nLanguage in effect: English (en)\n");
    const Result english = Run({"info", "--emulate=" + kUnsupportedSdk});
    EXPECT_NE(english.err.find("0x80436001: The version of the current Basler Pylon driver is 3.3.0.0."),
              std::string::npos)
        << english.err;

    ASSERT_EQ(Run({"language", "auto"}).exitCode, 0);
#if !defined(_WIN32)
    EXPECT_EQ(ReadFileText(LocaleValues()).find("LCID"), std::string::npos) << ReadFileText(LocaleValues());
#endif
    EXPECT_EQ(Run({"language"}).out, "Stored LCID: auto\nLanguage in effect: English (en)\n");
}

}  // namespace
