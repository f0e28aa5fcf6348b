// orvcam info's table and its device texts, run as a child process (orvcamprocess.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvcamprocess.h"

namespace {

using namespace OrvcamTesting;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The line that begins with the feature's name and a space, or "" when there is none.
std::string RowOf(const std::vector<std::string>& lines, const std::string& feature) {
    for (const std::string& line : lines) {
        if (line.rfind(feature + " ", 0) == 0) return line;
    }
    return "";
}

// One GigE camera whose features fail in each way a row can: missing, neither readable nor
// writable, write-only, and a value read that fails with a German text.
class InfoTableTest : public OrvcamTest {
protected:
    std::string Description() const {
        const fs::path path = Folder("unavailable.json");
        OrvTest::WriteFileText(path, R"({"devices": [{
            "deviceClass": "BaslerGigE", "userDefinedName": "Partly", "serialNumber": "51000001",
            "features": {"GainRaw": null, "BlackLevelRaw": {"access": "NA"},
                         "ExposureTimeRaw": {"access": "WO"}},
            "faults": {"GetValue:Width": "Lesefehler für Breite"}}]})");
        return "--emulate=" + path.string();
    }
};

// Enumerations show the entries the camera offers in the last column; the columns line up and
// the whole table fits 120 columns.
TEST_F(OrvcamTest, InfoTableShowsOfferedEntriesInLinedUpColumns) {
    const Result result = Run({"info", "--emulate"});
    ASSERT_EQ(result.exitCode, 0) << Describe(result);
    const std::vector<std::string> lines = Lines(result.out);
    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& line) { return line.rfind("FEATURE ", 0) == 0; });
    ASSERT_NE(header, lines.end()) << result.out;
    const std::size_t valueColumn = header->find("VALUE");
    const std::size_t offeredColumn = header->find("OFFERED");
    ASSERT_NE(offeredColumn, std::string::npos) << *header;

    struct Case {
        const char* feature;
        const char* value;
        const char* offered;  // "" for features that offer no entries
    };
    for (const Case& test :
         {Case{"PixelFormat", "Mono8", "Mono8, YUV422Packed"}, Case{"ExposureAuto", "Off", "Off, Once, Continuous"},
          Case{"AutoFunctionProfile", "GainMinimum", "GainMinimum, ExposureMinimum"}, Case{"Width", "1280", ""},
          Case{"ExposureTimeAbs", "10000", ""}}) {
        const std::string row = RowOf(lines, test.feature);
        EXPECT_EQ(row.substr(valueColumn, row.find("  ", valueColumn) - valueColumn), test.value) << row;
        EXPECT_EQ(row.size() > offeredColumn ? row.substr(offeredColumn) : "", test.offered) << row;
    }
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 120u) << line;
        EXPECT_NE(line.back(), ' ') << line;
    }
}

TEST_F(InfoTableTest, AFeatureThatCannotBeReadIsNotAvailableWithItsReasonInVerboseAndJson) {
    const Result table = Run({"info", Description()});
    ASSERT_EQ(table.exitCode, 0) << Describe(table);
    const std::vector<std::string> lines = Lines(table.out);
    struct Case {
        const char* feature;
        const char* pattern;
    };
    for (const Case& test :
         {Case{"GainRaw", "GainRaw +NI +not available"}, Case{"BlackLevelRaw", "BlackLevelRaw +NA +not available"},
          Case{"ExposureTimeRaw", "ExposureTimeRaw +WO +not available"},
          Case{"Width", "Width +RW +16 +1280 +16 +not available"}}) {
        EXPECT_TRUE(std::regex_match(RowOf(lines, test.feature), std::regex(test.pattern)))
            << RowOf(lines, test.feature);
    }
    EXPECT_EQ(table.out.find("Lesefehler"), std::string::npos) << table.out;

    // --verbose, before or after the subcommand, adds the reason below the row
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"info", "--verbose", Description()}, {"-v", "info", Description()}}) {
        const Result verbose = Run(arguments);
        ASSERT_EQ(verbose.exitCode, 0) << Describe(verbose);
        EXPECT_NE(verbose.out.find("\n" + RowOf(lines, "Width") + "\n    value: Lesefehler für Breite\nHeight "),
                  std::string::npos)
            << verbose.out;
    }

    const Result json = Run({"info", "--json", Description()});
    ASSERT_EQ(json.exitCode, 0) << Describe(json);
    const nlohmann::json info = nlohmann::json::parse(json.out);
    for (const auto& feature : info["features"]) {
        if (feature["name"] == "Width") {
            EXPECT_EQ(feature["errors"]["value"], "Lesefehler für Breite");
        }
    }
}

// The friendly name as the device reports it: once narrowed to a byte per UTF-16 code unit,
// "相机" came out as "ø:".
TEST_F(OrvcamTest, InfoShowsANonAsciiFriendlyNameInTextAndJson) {
    const Result table = Run({"info", "相机", "--emulate=" + kNamedCameras});
    ASSERT_EQ(table.exitCode, 0) << Describe(table);
    EXPECT_NE(table.out.find("\nFriendly name: 相机 ä (41000002)\n"), std::string::npos) << table.out;

    const Result json = Run({"info", "相机", "--json", "--emulate=" + kNamedCameras});
    ASSERT_EQ(json.exitCode, 0) << Describe(json);
    const nlohmann::json device = nlohmann::json::parse(json.out)["device"];
    EXPECT_EQ(device["friendlyName"], "相机 ä (41000002)");
    EXPECT_EQ(device["userDefinedName"], "相机 ä");
    EXPECT_EQ(device["modelName"], "Modell Ü");
}

}  // namespace
