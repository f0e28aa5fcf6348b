// The twenty enumeration parameter objects over the feature members of emulated cameras
// (tests/fixtures/wrapper/params-enumerations.json).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/orvpylonwrapperbase/enumwrappers1394.h"
#include "com/orvpylonwrapperbase/enumwrappersgige.h"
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

// Drives the enumeration parameter objects against four emulated cameras that share one SDK
// session. A table-driven test writes a value through each wrapper and compares both the traced
// SDK write and the value read back. A second table collects refusals, from the library and from
// the SDK, and checks the exception's code, text and location before confirming that nothing was
// written. The remaining tests look at what a wrapper reports without writing: offered entries,
// settability and access mode. Wrappers hold pointers to feature members of the fixture's cameras,
// so they must not outlive the fixture.
class EnumWrappersTest : public ::testing::Test {
protected:
    // Must stay the first member: members are built in declaration order and destroyed in reverse,
    // so the session exists before CreateCamera looks for a serial number of its description and
    // ends only after the four cameras are gone.
    OrvTest::SdkSession m_session{OrvTest::FixturePath("params-enumerations.json")};
    // Offers only some entries, or some features not now or not at all.
    std::unique_ptr<Pylon::CBaslerGigEInstantCamera> m_restricted =
        CreateCamera<Pylon::CBaslerGigEInstantCamera>("32000001");
    // Set by other software to entries the library does not know.
    std::unique_ptr<Pylon::CBaslerGigEInstantCamera> m_elsewhere =
        CreateCamera<Pylon::CBaslerGigEInstantCamera>("32000002");
    // This camera and the next carry the successful writes. Their serial numbers start the
    // expected trace lines below, so changing one here means changing those strings too.
    std::unique_ptr<Pylon::CBaslerGigEInstantCamera> m_gige = CreateCamera<Pylon::CBaslerGigEInstantCamera>("32000003");
    std::unique_ptr<Pylon::CBasler1394InstantCamera> m_1394 = CreateCamera<Pylon::CBasler1394InstantCamera>("32000004");
};

// One row of the round-trip table. The two std::function members hide the wrapper's type, which
// lets rows for unrelated wrapper classes stand in one array.
struct RoundTrip {
    std::string name;
    std::function<void()> put;
    std::function<std::int32_t()> get;
    // Held as a plain integer because each wrapper has its own Vocabulary type; get returns the
    // same integer form, so one comparison serves all rows.
    std::int32_t value;
    // The complete trace line expected for the write: serial number, feature and entry name,
    // separated by tabs.
    std::string write;
};

// Builds a row for one wrapper class. Wrapper has to be named at the call, while Member is deduced
// from the camera's feature. The value becomes an integer by implicit conversion, so this compiles
// only while Vocabulary is an unscoped enumeration.
template <typename Wrapper, typename Member>
RoundTrip Case(const char* name, Member& member, typename Wrapper::Vocabulary value, const std::string& write) {
    // Both lambdas own the wrapper together, which keeps it alive as long as the row. The wrapper
    // itself is given only the address of the member, so the camera has to outlive the row.
    auto wrapper = std::make_shared<Wrapper>(&member);
    return {name, [wrapper, value] { wrapper->PutValue(value); },
            [wrapper] { return static_cast<std::int32_t>(wrapper->GetValue()); }, value, write};
}

// Values are the library's own numbers, entries are the SDK's names. Checking the trace and the
// value read back separately shows a wrong mapping in either direction, even where two errors
// would cancel out in a plain round trip.
TEST_F(EnumWrappersTest, EveryClassWritesTheEntryOfTheValueAndReadsItBack) {
    const RoundTrip cases[] = {
        Case<TriggerModeWrapperGigE>("TriggerModeWrapperGigE", m_gige->TriggerMode, TriggerMode_On,
                                     "32000003\tTriggerMode\tOn"),
        Case<TriggerActivationsWrapperGigE>("TriggerActivationsWrapperGigE", m_gige->TriggerActivation,
                                            TriggerActivation_LevelLow, "32000003\tTriggerActivation\tLevelLow"),
        Case<AcquisitionModesWrapperGigE>("AcquisitionModesWrapperGigE", m_gige->AcquisitionMode,
                                          AcquisitionMode_SingleFrame, "32000003\tAcquisitionMode\tSingleFrame"),
        Case<ExposureModesWrapperGigE>("ExposureModesWrapperGigE", m_gige->ExposureMode, ExposureMode_TriggerWidth,
                                       "32000003\tExposureMode\tTriggerWidth"),
        Case<ExposureAutosWrapperGigE>("ExposureAutosWrapperGigE", m_gige->ExposureAuto, ExposureAuto_Once,
                                       "32000003\tExposureAuto\tOnce"),
        Case<GainAutosWrapperGigE>("GainAutosWrapperGigE", m_gige->GainAuto, GainAuto_Continuous,
                                   "32000003\tGainAuto\tContinuous"),
        Case<AutoFunctionProfilesWrapperGigE>("AutoFunctionProfilesWrapperGigE", m_gige->AutoFunctionProfile,
                                              AutoFunctionProfile_ExposureMinimum,
                                              "32000003\tAutoFunctionProfile\tExposureMinimum"),
        Case<AutoFunctionAOISelectorsWrapperGigE>("AutoFunctionAOISelectorsWrapperGigE",
                                                  m_gige->AutoFunctionAOISelector, AutoFunctionAOISelector_AOI8,
                                                  "32000003\tAutoFunctionAOISelector\tAOI8"),
        Case<PixelFormatsWrapperGigE>("PixelFormatsWrapperGigE", m_gige->PixelFormat, PixelFormat_YUV422Packed,
                                      "32000003\tPixelFormat\tYUV422Packed"),
        Case<BalanceWhiteAutosWrapperGigE>("BalanceWhiteAutosWrapperGigE", m_gige->BalanceWhiteAuto,
                                           BalanceWhiteAuto_Once, "32000003\tBalanceWhiteAuto\tOnce"),
        Case<TriggerModeWrapper1394>("TriggerModeWrapper1394", m_1394->TriggerMode, TriggerMode_On,
                                     "32000004\tTriggerMode\tOn"),
        Case<TriggerActivationsWrapper1394>("TriggerActivationsWrapper1394", m_1394->TriggerActivation,
                                            TriggerActivation_FallingEdge, "32000004\tTriggerActivation\tFallingEdge"),
        // The 1394 family numbers Continuous 1; the library's value stays 2.
        Case<AcquisitionModesWrapper1394>("AcquisitionModesWrapper1394", m_1394->AcquisitionMode,
                                          AcquisitionMode_Continuous, "32000004\tAcquisitionMode\tContinuous"),
        Case<ExposureModesWrapper1394>("ExposureModesWrapper1394", m_1394->ExposureMode, ExposureMode_TriggerWidth,
                                       "32000004\tExposureMode\tTriggerWidth"),
        Case<ExposureAutosWrapper1394>("ExposureAutosWrapper1394", m_1394->ExposureAuto, ExposureAuto_Continuous,
                                       "32000004\tExposureAuto\tContinuous"),
        Case<GainAutosWrapper1394>("GainAutosWrapper1394", m_1394->GainAuto, GainAuto_Once, "32000004\tGainAuto\tOnce"),
        Case<AutoFunctionProfilesWrapper1394>("AutoFunctionProfilesWrapper1394", m_1394->AutoFunctionProfile,
                                              AutoFunctionProfile_ExposureMinimum,
                                              "32000004\tAutoFunctionProfile\tExposureMinimum"),
        Case<AutoFunctionAOISelectorsWrapper1394>("AutoFunctionAOISelectorsWrapper1394",
                                                  m_1394->AutoFunctionAOISelector, AutoFunctionAOISelector_AOI2,
                                                  "32000004\tAutoFunctionAOISelector\tAOI2"),
        Case<PixelFormatsWrapper1394>("PixelFormatsWrapper1394", m_1394->PixelFormat, PixelFormat_YUV422Packed,
                                      "32000004\tPixelFormat\tYUV422Packed"),
        Case<BalanceWhiteAutosWrapper1394>("BalanceWhiteAutosWrapper1394", m_1394->BalanceWhiteAuto,
                                           BalanceWhiteAuto_Continuous, "32000004\tBalanceWhiteAuto\tContinuous"),
    };
    // For the first row, put writes TriggerMode_On, the last trace line must read "32000003",
    // "TriggerMode", "On", and get must then return TriggerMode_On again.
    for (const RoundTrip& c : cases) {
        c.put();
        const std::vector<std::string> writes = Writes(m_session);
        // Guards the call of back() below, which is undefined on an empty vector. A failed ASSERT
        // leaves the whole test, so later rows are not tried.
        ASSERT_FALSE(writes.empty()) << c.name;
        // Only the newest write is compared, since the writes of earlier rows may precede it in
        // the same session's trace.
        EXPECT_EQ(writes.back(), c.write) << c.name;
        EXPECT_EQ(c.get(), c.value) << c.name;
    }
}

// All wrappers are built before the first call, so construction must succeed even for a missing
// feature or an unknown current entry; the exception may come only from the operation named in the
// row.
TEST_F(EnumWrappersTest, RefusalsAndUnknownEntriesRaiseTheModuleExceptionAndWriteNothing) {
    AcquisitionModesWrapperGigE acquisitionGigE(&m_gige->AcquisitionMode);
    AcquisitionModesWrapper1394 acquisition1394(&m_1394->AcquisitionMode);
    ExposureModesWrapperGigE exposureGigE(&m_gige->ExposureMode);
    ExposureModesWrapper1394 exposure1394(&m_1394->ExposureMode);
    // The camera behind this wrapper offers Mono8 but not YUV422Packed. The same wrapper therefore
    // serves for a value the library does not know and for one it knows but the camera refuses.
    PixelFormatsWrapperGigE monochrome(&m_restricted->PixelFormat);
    PixelFormatsWrapper1394 pixelFormat1394(&m_1394->PixelFormat);
    BalanceWhiteAutosWrapper1394 balance1394(&m_1394->BalanceWhiteAuto);
    TriggerModeWrapperGigE triggerMode(&m_gige->TriggerMode);
    TriggerActivationsWrapper1394 activation1394(&m_1394->TriggerActivation);
    AutoFunctionAOISelectorsWrapper1394 selector1394(&m_1394->AutoFunctionAOISelector);
    // The camera does not implement GainAuto at all. In this state PutValue, GetValue and also
    // HasValue must raise, so HasValue does not answer false for a missing feature.
    GainAutosWrapperGigE missing(&m_restricted->GainAuto);
    // This wrapper and the three after it stand on features whose current entry has no counterpart
    // in the library's vocabulary, so they are only read, never written.
    AcquisitionModesWrapperGigE multiFrame(&m_elsewhere->AcquisitionMode);
    ExposureModesWrapperGigE triggerControlled(&m_elsewhere->ExposureMode);
    PixelFormatsWrapperGigE mono16(&m_elsewhere->PixelFormat);
    TriggerActivationsWrapperGigE vendorEdge(&m_elsewhere->TriggerActivation);
    // Inside this test the local type hides the function template of the same name.
    struct Case {
        // The operation expected in the exception's source, which can differ from the one called:
        // the rows with pixel format 5 call PutValue or HasValue but must name Convert, where the
        // value is rejected.
        const char* function;
        std::function<void()> call;
        // Compared in full, not as a part of the text. The exposure mode refusals thus have to
        // read exactly "is not supported by ..." with no name in front, unlike those of the
        // acquisition mode.
        std::wstring description;
    };
    // The number in an SDK message is the one handed to the SDK. Trigger mode 5 arrives there as
    // 5, and AutoFunctionAOISelector_AOI3 arrives as 2. A pixel format has to get through Convert
    // first: 5 fails there, while YUV422Packed goes on and is refused as entry 29 in PutValue.
    const Case cases[] = {
        // Refused by the library, before the SDK is called.
        {"AcquisitionModesWrapperGigE::PutValue", [&] { acquisitionGigE.PutValue(AcquisitionMode_MultiFrame); },
         L"AcquisitionMode_MultiFrame is not supported by Basler GigE"},
        {"AcquisitionModesWrapper1394::PutValue", [&] { acquisition1394.PutValue(AcquisitionMode_MultiFrame); },
         L"AcquisitionMode_MultiFrame is not supported by Basler 1394"},
        {"AcquisitionModesWrapper1394::PutValue", [&] { acquisition1394.PutValue(static_cast<AcquisitionModes>(3)); },
         L"unknown case"},
        {"ExposureModesWrapperGigE::PutValue", [&] { exposureGigE.PutValue(ExposureMode_Off); },
         L"is not supported by Basler GigE"},
        {"ExposureModesWrapperGigE::PutValue", [&] { exposureGigE.PutValue(ExposureMode_TriggerControlled); },
         L"is not supported by Basler GigE"},
        {"ExposureModesWrapper1394::PutValue", [&] { exposure1394.PutValue(ExposureMode_Off); },
         L"is not supported by Basler 1394"},
        {"ExposureModesWrapper1394::PutValue", [&] { exposure1394.PutValue(ExposureMode_TriggerControlled); },
         L"is not supported by Basler 1394"},
        {"ExposureModesWrapperGigE::PutValue", [&] { exposureGigE.PutValue(static_cast<ExposureModes>(7)); },
         L"unknown case"},
        {"PixelFormatsWrapperGigE::Convert", [&] { monochrome.PutValue(static_cast<PixelFormats>(5)); },
         L"unknown case"},
        {"PixelFormatsWrapper1394::Convert", [&] { pixelFormat1394.HasValue(static_cast<PixelFormats>(5)); },
         L"unknown case"},
        {"BalanceWhiteAutosWrapper1394::Convert", [&] { balance1394.PutValue(static_cast<BalanceWhiteAutos>(3)); },
         L"unknown case"},
        // Refused by the SDK: entries the family's table or the camera lacks, a missing feature.
        {"TriggerModeWrapperGigE::PutValue", [&] { triggerMode.PutValue(static_cast<TriggerModes>(5)); },
         L"EnumEntry 5 not present"},
        {"TriggerActivationsWrapper1394::PutValue", [&] { activation1394.PutValue(TriggerActivation_LevelHigh); },
         L"EnumEntry 3 not present"},
        {"AutoFunctionAOISelectorsWrapper1394::PutValue", [&] { selector1394.PutValue(AutoFunctionAOISelector_AOI3); },
         L"EnumEntry 2 not present"},
        {"PixelFormatsWrapperGigE::PutValue", [&] { monochrome.PutValue(PixelFormat_YUV422Packed); },
         L"EnumEntry 29 not present"},
        {"GainAutosWrapperGigE::PutValue", [&] { missing.PutValue(GainAuto_Once); },
         L"The camera does not implement the feature GainAuto"},
        {"GainAutosWrapperGigE::GetValue", [&] { missing.GetValue(); },
         L"The camera does not implement the feature GainAuto"},
        {"GainAutosWrapperGigE::HasValue", [&] { missing.HasValue(GainAuto_Once); },
         L"The camera does not implement the feature GainAuto"},
        // Current entries set by other software.
        {"AcquisitionModesWrapperGigE::GetValue", [&] { multiFrame.GetValue(); }, L"unknown case"},
        {"ExposureModesWrapperGigE::GetValue", [&] { triggerControlled.GetValue(); }, L"unknown case"},
        {"PixelFormatsWrapperGigE::GetValue", [&] { mono16.GetValue(); }, L"unknown case"},
        {"TriggerActivationsWrapperGigE::GetValue", [&] { vendorEdge.GetValue(); }, L"Unknown IntValue 9"},
    };
    for (const Case& c : cases) {
        const auto error = RaisedBy<COrvException>(c.call);
        // The result is dereferenced below, so a call that raised nothing has to end the test
        // here.
        ASSERT_TRUE(error) << c.function;
        // Refusals by the library and by the SDK reach the caller under the same code; only the
        // description tells them apart.
        EXPECT_EQ(error->GetCode(), COrvException::kGeneralError) << c.function;
        EXPECT_EQ(error->GetDescription(), c.description) << c.function;
        // The expected file is derived from the operation's name, which saves a column in the
        // table but ties EnumerationFile to the naming of the wrapper classes.
        EXPECT_THAT(error->GetSource(), LocatedAt(c.function, WrapperBaseTesting::EnumerationFile(c.function)))
            << c.function;
    }
    // Checked once after all rows, so it covers each of them; a failure here does not tell which
    // row wrote.
    EXPECT_THAT(Writes(m_session), IsEmpty());
    // Reads that still succeed after the refusals show that the wrappers remain usable and that
    // the features keep the entries they had.
    EXPECT_EQ(acquisitionGigE.GetValue(), AcquisitionMode_Continuous);
    EXPECT_EQ(exposure1394.GetValue(), ExposureMode_Timed);
}

// An entry the library knows but the camera does not offer gives false without an exception. The
// answer depends on the camera: YUV422Packed is false on the restricted one and true on the 1394
// one.
TEST_F(EnumWrappersTest, HasValueTellsWhetherTheCameraOffersTheEntryNow) {
    PixelFormatsWrapperGigE monochrome(&m_restricted->PixelFormat);
    EXPECT_TRUE(monochrome.HasValue(PixelFormat_Mono8));
    EXPECT_FALSE(monochrome.HasValue(PixelFormat_YUV422Packed));
    PixelFormatsWrapper1394 pixelFormat1394(&m_1394->PixelFormat);
    EXPECT_TRUE(pixelFormat1394.HasValue(PixelFormat_YUV422Packed));

    // "Once" is offered but not available now.
    ExposureAutosWrapperGigE exposureAuto(&m_restricted->ExposureAuto);
    EXPECT_TRUE(exposureAuto.HasValue(ExposureAuto_Off));
    EXPECT_FALSE(exposureAuto.HasValue(ExposureAuto_Once));
    EXPECT_TRUE(exposureAuto.HasValue(ExposureAuto_Continuous));
    // A number outside the vocabulary is simply not offered here, whereas
    // PixelFormatsWrapper1394::HasValue raises for one, because its Convert rejects the number
    // before the camera is asked.
    EXPECT_FALSE(exposureAuto.HasValue(static_cast<ExposureAutos>(9)));

    AutoFunctionProfilesWrapper1394 profile(&m_1394->AutoFunctionProfile);
    EXPECT_TRUE(profile.HasValue(AutoFunctionProfile_ExposureMinimum));
    BalanceWhiteAutosWrapperGigE balance(&m_gige->BalanceWhiteAuto);
    EXPECT_TRUE(balance.HasValue(BalanceWhiteAuto_Continuous));
}

// Counts the calls of IsWritable that reach the object through its interface.
template <typename Wrapper>
class WritableCounting : public Wrapper {
public:
    using Wrapper::Wrapper;
    // IsSettable reaches this override only through a virtual call, so a count of 1 also shows
    // that it goes through the interface, where a derived class can step in.
    bool IsWritable() override {
        ++m_writableCalls;
        // The qualified name calls the wrapper's own version; an unqualified call would come back
        // here without end.
        return Wrapper::IsWritable();
    }
    int m_writableCalls = 0;
};

// Three states are told apart by result and count: missing gives false after 0 calls, read-only
// gives false after 1, and settable gives true after 1. The count is needed because the result
// alone is the same for the first two.
TEST_F(EnumWrappersTest, IsSettableAsksWhetherWritableOnlyOfAnImplementedFeature) {
    WritableCounting<GainAutosWrapperGigE> missing(&m_restricted->GainAuto);
    EXPECT_FALSE(missing.IsSettable());
    EXPECT_EQ(missing.m_writableCalls, 0);
    WritableCounting<BalanceWhiteAutosWrapperGigE> readOnly(&m_restricted->BalanceWhiteAuto);
    EXPECT_FALSE(readOnly.IsSettable());
    EXPECT_EQ(readOnly.m_writableCalls, 1);
    WritableCounting<GainAutosWrapperGigE> settable(&m_gige->GainAuto);
    EXPECT_TRUE(settable.IsSettable());
    EXPECT_EQ(settable.m_writableCalls, 1);
}

TEST_F(EnumWrappersTest, AccessTestsFollowTheAccessModeOfTheFeature) {
    // The feature exists but is not available at present: implemented is true while readable and
    // writable are both false. This separates it from the missing GainAuto below, which is not
    // implemented either.
    TriggerModeWrapperGigE notAvailable(&m_restricted->TriggerMode);
    EXPECT_TRUE(notAvailable.IsImplemented());
    EXPECT_FALSE(notAvailable.IsReadable());
    EXPECT_FALSE(notAvailable.IsWritable());
    BalanceWhiteAutosWrapperGigE readOnly(&m_restricted->BalanceWhiteAuto);
    EXPECT_TRUE(readOnly.IsReadable());
    EXPECT_FALSE(readOnly.IsWritable());
    // Asking a missing feature for its access gives false and raises nothing, in contrast to its
    // GetValue, PutValue and HasValue.
    GainAutosWrapperGigE missing(&m_restricted->GainAuto);
    EXPECT_FALSE(missing.IsImplemented());
    EXPECT_FALSE(missing.IsReadable());
}

}  // namespace
}  // namespace Orvane::Parameters
