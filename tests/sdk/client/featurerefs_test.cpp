/*
 * Exercises the typed feature members of the instant cameras on emulated devices: what access they
 * report, which values they refuse, and how enumeration constants and camera entries are matched
 * by name. The fixture tests share one setup, a session followed by a camera created inside it,
 * and use the session's trace to see which writes were made. The table tests compare the
 * enumeration tables first with fixed numbers and then with one emulated camera of each family.
 * For the latter, the feature-list macros are expanded into one round-trip check per enumeration
 * feature.
 */
#include <GenApi/FeatureRefs.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <pylon/PylonIncludes.h>

#include "support/fixtures.h"
#include "support/raisedexception.h"
#include "support/sdksession.h"

namespace GenApi {
namespace {

using OrvTest::CreateDevice;
using OrvTest::FixturePath;
using OrvTest::SdkSession;
using OrvTest::TextRaisedBy;
namespace GigE = Basler_GigECamera;
namespace Ieee1394 = Basler_IIDC1394CameraParams;

class FeatureRefsTest : public ::testing::Test {
protected:
    // Must stay declared before the camera: members are constructed in this order and destroyed in
    // reverse, so the device is created and released while the session is running.
    SdkSession m_session{FixturePath("client-features.json")};
    Pylon::CBaslerGigEInstantCamera m_camera{CreateDevice("41000011")};
};

TEST_F(FeatureRefsTest, AFeatureTheCameraLacksIsNotImplementedAndRefusesEveryValueOperation) {
    // The member exists on the camera object whatever the device offers; IsValid and the access
    // mode NI tell that no node stands behind it.
    CIntegerRef& missing = m_camera.AutoFunctionAOIWidth;
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.GetAccessMode(), NI);
    const char* const notPresent = "The camera does not implement the feature AutoFunctionAOIWidth";
    EXPECT_EQ(TextRaisedBy<GenICam::AccessException>([&] { missing.GetValue(); }), notPresent);
    EXPECT_EQ(TextRaisedBy<GenICam::AccessException>([&] { missing = 16; }), notPresent);
    EXPECT_EQ(TextRaisedBy<GenICam::AccessException>([&] { missing.GetMax(); }), notPresent);
}

// In contrast to a missing feature, the node exists, so IsValid holds, and it is the access mode
// NA that makes the read throw.
TEST_F(FeatureRefsTest, AFeatureNotAvailableNowIsImplementedButNotReadable) {
    EXPECT_TRUE(m_camera.GainRaw.IsValid());
    EXPECT_EQ(m_camera.GainRaw.GetAccessMode(), NA);
    EXPECT_THROW(m_camera.GainRaw.GetValue(), GenICam::AccessException);
}

TEST_F(FeatureRefsTest, WritesAreVerifiedAgainstRangeAndIncrement) {
    CIntegerRef& width = m_camera.Width;
    EXPECT_EQ(width.GetMin(), 16);
    EXPECT_EQ(width.GetMax(), 1280);
    EXPECT_EQ(width.GetInc(), 16);
    // One value per rule, for a range of 16 to 1280 in steps of 16: 1296 is on the increment (16 +
    // 80 * 16) but above the maximum, 0 is below the minimum, and 650 is in range but lies between
    // the steps 640 and 656.
    for (const std::int64_t refused : {1296, 0, 650}) {
        EXPECT_THROW(width.SetValue(refused), GenICam::OutOfRangeException) << refused;
    }
    // Still the starting value, so none of the refused writes got through.
    EXPECT_EQ(width(), 640);
    width = 320;
    EXPECT_EQ(width.GetValue(), 320);
    // A trace line holds the call, serial number, feature and value, separated by tabs; the last
    // SetValue line belongs to the assignment above.
    EXPECT_EQ(m_session.TraceLinesOf({"SetValue"}).back(), "SetValue\t41000011\tWidth\t320");
}

TEST_F(FeatureRefsTest, FloatAndBooleanFeaturesReadWhatWasWritten) {
    m_camera.ExposureTimeAbs = 5000.0;
    EXPECT_DOUBLE_EQ(m_camera.ExposureTimeAbs(), 5000.0);
    EXPECT_FALSE(m_camera.ExposureTimeAbs.HasInc());
    // Assignment is checked against the limits just as SetValue is.
    EXPECT_THROW(m_camera.ExposureTimeAbs = 1e9, GenICam::OutOfRangeException);
    m_camera.AcquisitionFrameRateEnable = true;
    EXPECT_TRUE(m_camera.AcquisitionFrameRateEnable());
}

// The camera offers Mono8 0, Mono16 1000, Mono12 5 (not available) and VendorRaw 77.
TEST_F(FeatureRefsTest, EnumerationEntriesAreResolvedByNameAgainstTheCamerasEntries) {
    auto& pixelFormat = m_camera.PixelFormat;
    // The constant is translated through its name: PixelFormat_Mono16 to "Mono16" to the camera's
    // entry 1000. Reading goes the opposite way, so GetIntValue gives 1000 and the call operator
    // gives the constant.
    pixelFormat = GigE::PixelFormat_Mono16;
    EXPECT_EQ(pixelFormat.GetIntValue(), 1000);
    EXPECT_EQ(pixelFormat(), GigE::PixelFormat_Mono16);

    IEnumEntry* mono16 = pixelFormat.GetEntry(GigE::PixelFormat_Mono16);
    ASSERT_NE(mono16, nullptr);
    EXPECT_EQ(mono16->GetValue(), 1000);
    EXPECT_EQ(mono16->GetSymbolic(), "Mono16");
    EXPECT_TRUE(IsAvailable(mono16->GetAccessMode()));
    // An entry that is offered but not available is still returned, with access NA; null is the
    // answer for an entry the camera does not have, as for YUV422Packed below.
    ASSERT_NE(pixelFormat.GetEntry(GigE::PixelFormat_Mono12), nullptr);
    EXPECT_EQ(pixelFormat.GetEntry(GigE::PixelFormat_Mono12)->GetAccessMode(), NA);
    EXPECT_EQ(pixelFormat.GetEntry(GigE::PixelFormat_YUV422Packed), nullptr);
    EXPECT_EQ(pixelFormat.GetEntryByName("VendorRaw")->GetValue(), 77);
}

// Covers a constant the camera does not offer (29) and a number without a table entry (99). Both
// are refused with the number that was passed in.
TEST_F(FeatureRefsTest, AnEntryTheTableOrTheCameraLacksIsRefusedAndNothingIsWritten) {
    auto& pixelFormat = m_camera.PixelFormat;
    EXPECT_EQ(TextRaisedBy<GenICam::AccessException>([&] { pixelFormat = GigE::PixelFormat_YUV422Packed; }),
              "EnumEntry 29 not present");
    EXPECT_EQ(
        TextRaisedBy<GenICam::AccessException>([&] { pixelFormat.SetValue(static_cast<GigE::PixelFormatEnums>(99)); }),
        "EnumEntry 99 not present");
    EXPECT_EQ(pixelFormat(), GigE::PixelFormat_Mono8);
    // No SetValue line at all: the refusal comes before a write is traced.
    EXPECT_TRUE(m_session.TraceLinesOf({"SetValue"}).empty());

    Pylon::CBasler1394InstantCamera camera1394(CreateDevice("41000012"));
    EXPECT_EQ(TextRaisedBy<GenICam::AccessException>(
                  [&] { camera1394.TriggerActivation = static_cast<Ieee1394::TriggerActivationEnums>(3); }),
              "EnumEntry 3 not present");
}

TEST_F(FeatureRefsTest, ACurrentCameraEntryTheTableLacksCannotBeRead) {
    // SetIntValue takes the camera's own number and needs no table entry, so 77 can be set.
    // GetValue has to turn it back into a constant and fails, while GetCurrentEntry works on the
    // camera's entries and succeeds.
    m_camera.PixelFormat.SetIntValue(77);
    EXPECT_EQ(TextRaisedBy<GenICam::AccessException>([&] { m_camera.PixelFormat.GetValue(); }), "Unknown IntValue 77");
    EXPECT_EQ(m_camera.PixelFormat.GetCurrentEntry()->GetSymbolic(), "VendorRaw");
}

TEST_F(FeatureRefsTest, FeaturesAreUnboundWhenTheDeviceGoes) {
    ASSERT_TRUE(m_camera.Width.IsValid());
    m_camera.DestroyDevice();
    EXPECT_EQ(m_camera.Width.GetAccessMode(), NI);
    EXPECT_FALSE(m_camera.PixelFormat.IsValid());
    // On an unbound feature GetEntry throws; it does not return null, which stands for an entry
    // that a bound feature lacks.
    EXPECT_THROW(m_camera.PixelFormat.GetEntry(GigE::PixelFormat_Mono8), GenICam::AccessException);
}

// The numbers of the document's table; the rest of each table is checked against the
// emulated cameras below.
TEST(EnumTables, HoldTheFamiliesNumbers) {
    // Looks a name up in a table; -1 marks a missing name and is not the expected number of any
    // row below.
    const auto numberOf = [](const EnumTable& table, const std::string& name) {
        for (std::size_t i = 0; i < table.count; ++i)
            if (table.entries[i].name == name) return table.entries[i].value;
        return std::int64_t{-1};
    };
    EXPECT_EQ(GigE::kPixelFormatTable.count, 46u);
    EXPECT_EQ(Ieee1394::kPixelFormatTable.count, 30u);
    // Several names appear for both families because their numbers differ: YUV422Packed is 29 for
    // GigE and 20 for 1394, Continuous is 2 and 1.
    const struct {
        const EnumTable& table;
        const char* name;
        std::int64_t number;
    } rows[] = {
        // clang-format off
        {GigE::kPixelFormatTable, "Mono8", 0},        {GigE::kPixelFormatTable, "YUV422Packed", 29},
        {Ieee1394::kPixelFormatTable, "Mono8", 0},    {Ieee1394::kPixelFormatTable, "YUV422Packed", 20},
        {GigE::kTestImageSelectorTable, "Off", 0},    {GigE::kTestImageSelectorTable, "HorzontalLineMoving", 7},
        {GigE::kTestImageSelectorTable, "MovingDiagonalColorGradient", 17},
        {GigE::kTestImageSelectorTable, "Testimage1", 18}, {GigE::kTestImageSelectorTable, "Testimage7", 24},
        {Ieee1394::kTestImageSelectorTable, "Testimage6", 6}, {Ieee1394::kAcquisitionModeTable, "Continuous", 1},
        {GigE::kAcquisitionModeTable, "Continuous", 2}, {Ieee1394::kExposureModeTable, "Timed", 0},
        {GigE::kGevStreamChannelSelectorTable, "StreamChannel0", 0}, {GigE::kParameterSelectorTable, "Gain", 0},
        // clang-format on
    };
    for (const auto& row : rows) EXPECT_EQ(numberOf(row.table, row.name), row.number) << row.name;
    EXPECT_NE(numberOf(GigE::kPixelFormatTable, "Mono16"), -1);
    EXPECT_NE(numberOf(Ieee1394::kPixelFormatTable, "Mono16"), -1);
    // The counts catch an added or dropped entry, which the lookups of single names would miss.
    EXPECT_EQ(GigE::kTestImageSelectorTable.count, 25u);
    EXPECT_EQ(Ieee1394::kTestImageSelectorTable.count, 7u);
}

// The emulated cameras offer the families' entries under the families' numbers: every entry
// they offer must be in the table with that number, and must round-trip.
template <typename E>
void ExpectRoundTrips(const char* feature, CEnumerationTRef<E>& ref, const EnumTable& table) {
    // The calls come from macro expansions, so the feature name is what identifies a failure.
    SCOPED_TRACE(feature);
    // A failed ASSERT returns from this function alone; the caller goes on with the next feature.
    ASSERT_TRUE(ref.IsValid());
    std::map<std::string, std::int64_t> numbers;
    for (std::size_t i = 0; i < table.count; ++i) numbers[table.entries[i].name] = table.entries[i].value;
    // Kept so that the feature can be put back after the writes, leaving the camera as it was for
    // the features checked next.
    const E before = ref.GetValue();
    for (std::size_t i = 0; i < table.count; ++i) {
        IEnumEntry* entry = ref.GetEntry(static_cast<E>(table.entries[i].value));
        // The table covers the family, of which one camera may offer a part, so entries it lacks
        // are skipped.
        if (!entry) continue;
        EXPECT_EQ(entry->GetValue(), table.entries[i].value) << table.entries[i].name;
        ref = static_cast<E>(table.entries[i].value);
        EXPECT_EQ(ref(), static_cast<E>(table.entries[i].value)) << table.entries[i].name;
    }
    ref = before;
    // The opposite direction: asks the camera for its entries by number from 0 to 63 and looks
    // their names up in the table.
    for (std::int64_t value = 0; value < 64; ++value) {
        IEnumEntry* offered = ref.GetEntry(value);
        if (!offered) continue;
        // Must come before the operator[] below, which inserts a missing name with number 0; an
        // unknown entry offered as 0 would then pass the second check.
        EXPECT_EQ(numbers.count(offered->GetSymbolic().str()), 1u) << offered->GetSymbolic().c_str();
        EXPECT_EQ(numbers[offered->GetSymbolic().str()], value) << offered->GetSymbolic().c_str();
    }
}

// Pastes the feature's kind into a macro name, so the Enumeration variant yields a check and the
// other three yield nothing. With GigE, Enumeration and PixelFormat the result is
// ExpectRoundTrips("PixelFormat", camera.PixelFormat, GigE::kPixelFormatTable).
#define ORV_EXPECT_ROUND_TRIPS(Family, Kind, Name) ORV_EXPECT_ROUND_TRIPS_##Kind(Family, Name)
#define ORV_EXPECT_ROUND_TRIPS_Integer(Family, Name)
#define ORV_EXPECT_ROUND_TRIPS_Float(Family, Name)
#define ORV_EXPECT_ROUND_TRIPS_Boolean(Family, Name)
// Expects a local variable named camera at the place of expansion.
#define ORV_EXPECT_ROUND_TRIPS_Enumeration(Family, Name) ExpectRoundTrips(#Name, camera.Name, Family::k##Name##Table);

TEST(EnumTables, MatchTheEmulatedCamerasOfBothFamilies) {
    // Declared outside the two blocks, so each camera is destroyed before the session ends.
    SdkSession session("default");
    Pylon::CTlFactory& factory = Pylon::CTlFactory::GetInstance();
    {
        Pylon::CBaslerGigEInstantCamera camera(factory.CreateFirstDevice());
// Fixes the family, which leaves the two parameters, kind and name, that the feature lists pass
// for each feature.
#define ORV_GIGE_CASE(Kind, Name) ORV_EXPECT_ROUND_TRIPS(GigE, Kind, Name)
        ORV_PYLON_CAMERA_FEATURES(ORV_GIGE_CASE)
        ORV_GIGE_ONLY_FEATURES(ORV_GIGE_CASE)
#undef ORV_GIGE_CASE
    }
    {
        Pylon::CDeviceInfo filter;
        // Restricts the search to the 1394 class, so that CreateFirstDevice cannot return a GigE
        // device for this camera type.
        filter.SetDeviceClass(Pylon::CBasler1394InstantCamera::kDeviceClass);
        Pylon::CBasler1394InstantCamera camera(factory.CreateFirstDevice(filter));
#define ORV_1394_CASE(Kind, Name) ORV_EXPECT_ROUND_TRIPS(Ieee1394, Kind, Name)
        ORV_PYLON_CAMERA_FEATURES(ORV_1394_CASE)
#undef ORV_1394_CASE
    }
}

}  // namespace
}  // namespace GenApi
