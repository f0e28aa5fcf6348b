// The camera objects of both families on emulated cameras: which feature and class each getter
// binds, registration and opening, destruction order, device information, the null-pointer
// assertion and the GigE transport operations, seen through the SDK call trace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "cameratestsupport.h"
#include "support/raisedexception.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::Cameras {
namespace {

using Orvane::COrvException;
using OrvTest::RaisedBy;
using OrvTest::TraceLine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using WrapperBaseTesting::EmulatedCameras;
using WrapperBaseTesting::LocatedAt;

// Runs the camera objects of both families, mostly through their common base class, on emulated
// devices described by fixture files. Each test builds an EmulatedCameras, makes a camera object
// from a serial number, calls it, and then compares the SDK call trace, the exception or the
// object returned. One table of getters feeds both the binding test and the threading test; other
// tables pair an operation with its expected failure. The EmulatedCameras is declared before the
// camera objects, so it outlives them, and only the destruction test gives up its runtime
// reference early. Serial numbers have to exist in the fixture they are used with.
constexpr const char* kBindingsGigE = "51000001";
constexpr const char* kBindings1394 = "52000001";
// Used together with camera-lifecycle.json by several tests. Each of those builds its own
// EmulatedCameras and camera object, so none depends on what another did to the device.
constexpr const char* kLifecycleGigE = "51000011";
constexpr const char* kLifecycle1394 = "52000011";

// A getter, the feature whose read fault ("read <feature>") its object meets, and the class
// it must create on each family.
struct GetterCase {
    const char* getter;
    const char* feature;  // null: binds none
    // Returns the common base, which is enough to compare addresses and to ask for the dynamic
    // type.
    std::function<ValueWrapper&(InstantCameraWrapperBase&)> get;
    // Calls GetValue on the getter's own return type. The result is dropped, since what matters is
    // the read fault it raises or does not raise.
    std::function<void(InstantCameraWrapperBase&)> read;
    // A reference because std::type_info cannot be copied; the object that typeid yields lives
    // until the program ends, so it cannot dangle.
    const std::type_info& gigeClass;
    const std::type_info& ieee1394Class;
};

// clang-format off
#define GETTER(Getter, Feature, GigEClass, Class1394)                                             \
    GetterCase{#Getter, Feature,                                                                  \
               [](InstantCameraWrapperBase& camera) -> ValueWrapper& { return camera.Getter(); }, \
               [](InstantCameraWrapperBase& camera) { camera.Getter().GetValue(); },              \
               typeid(GigEClass), typeid(Class1394)}
// For getters whose class is the same in both families. The feature is turned into a string here
// and not in GETTER, which leaves GETTER free to take nullptr for a getter that binds no feature.
#define VALUE_GETTER(Getter, Feature, Class) GETTER(Getter, #Feature, Parameters::Class, Parameters::Class)
// Pastes the family's name onto the class: TriggerModeWrapper becomes
// Parameters::TriggerModeWrapperGigE and Parameters::TriggerModeWrapper1394. It works only for
// classes that keep to this naming.
#define FAMILY_GETTER(Getter, Feature, Class) GETTER(Getter, #Feature, Parameters::Class##GigE, Parameters::Class##1394)
// clang-format on

const std::vector<GetterCase>& GetterCases() {
    // Built at the first call and then shared. The language makes this initialization safe when
    // several threads arrive together, as they can in the threading test below.
    static const std::vector<GetterCase> cases = {
        VALUE_GETTER(GetSensorWidth, SensorWidth, IntegerWrapperImplementation),
        VALUE_GETTER(GetSensorHeight, SensorHeight, IntegerWrapperImplementation),
        VALUE_GETTER(GetWidthMax, WidthMax, IntegerWrapperImplementation),
        VALUE_GETTER(GetHeightMax, HeightMax, IntegerWrapperImplementation),
        VALUE_GETTER(GetOffsetX, OffsetX, IntegerWrapperImplementation),
        VALUE_GETTER(GetOffsetY, OffsetY, IntegerWrapperImplementation),
        VALUE_GETTER(GetWidth, Width, IntegerWrapperImplementation),
        VALUE_GETTER(GetHeight, Height, IntegerWrapperImplementation),
        VALUE_GETTER(GetAutoFunctionAOIWidth, AutoFunctionAOIWidth, IntegerWrapperImplementation),
        VALUE_GETTER(GetAutoFunctionAOIHeight, AutoFunctionAOIHeight, IntegerWrapperImplementation),
        VALUE_GETTER(GetAutoFunctionAOIOffsetX, AutoFunctionAOIOffsetX, IntegerWrapperImplementation),
        VALUE_GETTER(GetAutoFunctionAOIOffsetY, AutoFunctionAOIOffsetY, IntegerWrapperImplementation),
        VALUE_GETTER(GetBinningHorizontal, BinningHorizontal, IntegerWrapperImplementation),
        VALUE_GETTER(GetBinningVertical, BinningVertical, IntegerWrapperImplementation),
        VALUE_GETTER(GetExposureTimeRaw, ExposureTimeRaw, IntegerWrapperImplementation),
        VALUE_GETTER(GetGainRaw, GainRaw, IntegerWrapperImplementation),
        VALUE_GETTER(GetBlackLevelRaw, BlackLevelRaw, IntegerWrapperImplementation),
        VALUE_GETTER(GetAutoGainRawLowerLimit, AutoGainRawLowerLimit, IntegerWrapperImplementation),
        VALUE_GETTER(GetAutoGainRawUpperLimit, AutoGainRawUpperLimit, IntegerWrapperImplementation),
        VALUE_GETTER(GetResultingFrameRateAbs, ResultingFrameRateAbs, FloatWrapperImplementation),
        VALUE_GETTER(GetAcquisitionFrameRateAbs, AcquisitionFrameRateAbs, FloatWrapperImplementation),
        VALUE_GETTER(GetAcquisitionFrameRateEnable, AcquisitionFrameRateEnable, BooleanWrapperImplementation),
        VALUE_GETTER(GetExposureTimeAbs, ExposureTimeAbs, FloatWrapperImplementation),
        VALUE_GETTER(GetExposureTimeBaseAbs, ExposureTimeBaseAbs, FloatWrapperImplementation),
        VALUE_GETTER(GetAutoExposureTimeAbsLowerLimit, AutoExposureTimeAbsLowerLimit, FloatWrapperImplementation),
        VALUE_GETTER(GetAutoExposureTimeAbsUpperLimit, AutoExposureTimeAbsUpperLimit, FloatWrapperImplementation),
        FAMILY_GETTER(GetTestImage, TestImageSelector, TestImageWrapper),
        GETTER(GetMaxTestImage, nullptr, Parameters::MaxTestImageWrapperGigE, Parameters::MaxTestImageWrapper1394),
        FAMILY_GETTER(GetTriggerModes, TriggerMode, TriggerModeWrapper),
        FAMILY_GETTER(GetAcquisitionMode, AcquisitionMode, AcquisitionModesWrapper),
        FAMILY_GETTER(GetTriggerActivation, TriggerActivation, TriggerActivationsWrapper),
        FAMILY_GETTER(GetAutoFunctionAOISelector, AutoFunctionAOISelector, AutoFunctionAOISelectorsWrapper),
        FAMILY_GETTER(GetExposureMode, ExposureMode, ExposureModesWrapper),
        FAMILY_GETTER(GetAutoFunctionProfile, AutoFunctionProfile, AutoFunctionProfilesWrapper),
        FAMILY_GETTER(GetExposureAuto, ExposureAuto, ExposureAutosWrapper),
        FAMILY_GETTER(GetGainAuto, GainAuto, GainAutosWrapper),
        FAMILY_GETTER(GetPixelFormat, PixelFormat, PixelFormatsWrapper),
        FAMILY_GETTER(GetBalanceWhiteAuto, BalanceWhiteAuto, BalanceWhiteAutosWrapper),
    };
    return cases;
}

#undef FAMILY_GETTER
#undef VALUE_GETTER
#undef GETTER

// Every getter: its class, the same object again, and the feature it reads (each feature of
// the fixture fails its reads with its own name); the constant reads the family's maximum.
void ExpectBindings(InstantCameraWrapperBase& camera, bool gige) {
    // Pins the size of the table, so a row lost by mistake fails here instead of silently
    // narrowing the test. A new row needs this number raised.
    ASSERT_EQ(GetterCases().size(), 38u);
    for (const GetterCase& c : GetterCases()) {
        SCOPED_TRACE(c.getter);
        // The getter is taken through the base class, so this also shows that the family's class
        // overrides it.
        ValueWrapper& object = c.get(camera);
        // Applied to a reference to a polymorphic object, typeid gives the class actually created,
        // not ValueWrapper. Comparing names as strings makes a failure show both classes.
        EXPECT_EQ(std::string(typeid(object).name()), (gige ? c.gigeClass : c.ieee1394Class).name());
        // A second call must return the same address: the camera object keeps the parameter object
        // and does not create one per call, so callers may hold on to the reference.
        EXPECT_EQ(&c.get(camera), &object);
        // The fault's text identifies the feature behind the getter. For GetWidth the read must
        // fail with "read Width"; a getter bound to Height by mistake would report "read Height".
        const auto error = RaisedBy<COrvException>([&] { c.read(camera); });
        if (c.feature != nullptr) {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->GetDescription(), L"read " + Orvane::Text::Widen(c.feature));
        } else {
            // The constant has no feature behind it, so no read fault can meet it although every
            // feature of the fixture fails.
            EXPECT_FALSE(error.has_value());
        }
    }
    // The one value read in this function, and it differs by family: 5 for GigE and 6 for 1394. It
    // catches a swapped family class even without its name.
    EXPECT_EQ(camera.GetMaxTestImage().GetValue(), gige ? 5 : 6);
}

// Neither camera is opened, so getters have to work before Open. Each family has its own scope,
// and a failed ASSERT in the helper returns only from the helper, so the second family is still
// checked.
TEST(InstantCameraGettersTest, BindEveryGetterToItsFeatureAndClass) {
    const EmulatedCameras cameras("camera-bindings.json");
    {
        SCOPED_TRACE("GigE");
        const auto camera = cameras.Make<InstantCameraGigE>(kBindingsGigE);
        ExpectBindings(*camera, true);
    }
    {
        SCOPED_TRACE("1394");
        const auto camera = cameras.Make<InstantCamera1394>(kBindings1394);
        ExpectBindings(*camera, false);
    }
}

// Threads that take every getter of a fresh camera at once, as an image callback and the
// application's thread may, each get the one object of each getter, which stays usable.
template <typename CameraObject>
void ExpectGettersTakenAtOnceAgree(const EmulatedCameras& cameras, const std::string& serial) {
    constexpr int kThreads = 4;
    constexpr int kFreshCameras = 10;  // only the first taking races
    // What one thread received. Each thread writes only to its own element, so no lock is needed
    // while they run.
    struct Taken {
        DeviceInfoWrapper* deviceInfo = nullptr;
        std::vector<ValueWrapper*> objects;
    };
    for (int round = 0; round < kFreshCameras; ++round) {
        // A new camera object each round, because once a getter has been called its object exists
        // and nothing is left to race for. The base class pointer is enough, since the getters are
        // called through the interface.
        const std::unique_ptr<InstantCameraWrapperBase> camera = cameras.Make<CameraObject>(serial);
        // Sized before any thread starts and not resized after, which keeps the references
        // captured by the threads valid.
        std::vector<Taken> taken(kThreads);
        // A start gate: it begins at 4, each thread takes off one and then waits for 0, so the
        // first getter call happens at nearly the same moment in all of them. Without it an early
        // thread could finish before the next one began.
        std::atomic<int> unstarted{kThreads};
        std::vector<std::thread> threads;
        for (Taken& mine : taken) {
            // Capturing locals by reference is sound only because all threads are joined before
            // this round's variables go out of scope.
            threads.emplace_back([&camera, &mine, &unstarted] {
                --unstarted;
                while (unstarted.load() > 0) std::this_thread::yield();
                // Device information is taken first and by all threads, so its creation is raced
                // for as well, apart from the parameter objects.
                mine.deviceInfo = &camera->GetDeviceInfo();
                for (const GetterCase& c : GetterCases()) mine.objects.push_back(&c.get(*camera));
            });
        }
        // Joining also makes what the threads wrote visible here, so the results can be read
        // without further synchronization.
        for (std::thread& thread : threads) thread.join();
        // Used one thread at a time, as the objects' calls are to be.
        for (const Taken& mine : taken) {
            // The returned name does not matter; the call touches the object, so one already
            // destroyed by a losing thread has a chance to show up.
            static_cast<void>(mine.deviceInfo->GetModelName());
            for (ValueWrapper* object : mine.objects) static_cast<void>(object->IsImplemented());
            ASSERT_EQ(mine.deviceInfo, taken.front().deviceInfo);
            // Compares 38 addresses in table order with those of the first thread. One differing
            // address would mean that two objects were made for the same getter.
            ASSERT_EQ(mine.objects, taken.front().objects);
        }
    }
}

TEST(InstantCameraGettersTest, ThreadsTakingTheGettersAtOnceGetTheSameObjects) {
    // One runtime and one description serve both families; the races are between threads of the
    // same camera object, not between cameras.
    const EmulatedCameras cameras("camera-lifecycle.json");
    {
        SCOPED_TRACE("GigE");
        ExpectGettersTakenAtOnceAgree<InstantCameraGigE>(cameras, kLifecycleGigE);
    }
    {
        SCOPED_TRACE("1394");
        ExpectGettersTakenAtOnceAgree<InstantCamera1394>(cameras, kLifecycle1394);
    }
}

// A camera model without a feature must not make its getter fail. The caller gets an object, can
// ask IsImplemented, and meets an exception only when it reads the value.
TEST(InstantCameraGettersTest, MissingFeatureGivesAnObjectThatIsNotImplemented) {
    const EmulatedCameras cameras("camera-missingfeature.json");
    const auto camera = cameras.Make<InstantCameraGigE>("51000021");
    IntegerWrapper& width = camera->GetAutoFunctionAOIWidth();
    EXPECT_FALSE(width.IsImplemented());
    EXPECT_TRUE(RaisedBy<COrvException>([&] { width.GetValue(); }).has_value());
    // The neighbouring feature is present in the same device, so the lack is recorded per feature
    // and not for the whole camera.
    EXPECT_TRUE(camera->GetAutoFunctionAOIHeight().IsImplemented());
}

// Every guarded operation of a camera object without an SDK camera raises the assertion
// naming the member and the operation, and calls nothing.
TEST(InstantCameraNullPointerTest, GuardedOperationsNameTheMember) {
    // No device is created from this fixture. It supplies the trace that is checked at the end of
    // the test.
    const EmulatedCameras cameras("camera-lifecycle.json");
    struct Case {
        const wchar_t* operation;
        std::function<void(InstantCameraWrapperBase&)> call;
        // True for operations that the 1394 class accepts without doing anything. They need no SDK
        // camera there, so no assertion is expected even with a null pointer.
        bool gigeOnly;
    } const cases[] = {
        {L"Open", [](InstantCameraWrapperBase& c) { c.Open(); }, false},
        {L"Close", [](InstantCameraWrapperBase& c) { c.Close(); }, false},
        {L"IsOpen", [](InstantCameraWrapperBase& c) { c.IsOpen(); }, false},
        {L"IsCameraDeviceRemoved", [](InstantCameraWrapperBase& c) { c.IsCameraDeviceRemoved(); }, false},
        {L"IsGrabbing", [](InstantCameraWrapperBase& c) { c.IsGrabbing(); }, false},
        {L"StartGrabbing", [](InstantCameraWrapperBase& c) { c.StartGrabbing(); }, false},
        {L"StartGrabbing", [](InstantCameraWrapperBase& c) { c.StartGrabbing(5); }, false},
        {L"StopGrabbing", [](InstantCameraWrapperBase& c) { c.StopGrabbing(); }, false},
        {L"GetDeviceInfo", [](InstantCameraWrapperBase& c) { c.GetDeviceInfo(); }, false},
        {L"GetSensorWidth", [](InstantCameraWrapperBase& c) { c.GetSensorWidth(); }, false},
        {L"GetPixelFormat", [](InstantCameraWrapperBase& c) { c.GetPixelFormat(); }, false},
        {L"GetMaxTestImage", [](InstantCameraWrapperBase& c) { c.GetMaxTestImage(); }, false},
        {L"ApplyCameraInterfaceSettings",
         [](InstantCameraWrapperBase& c) {
             c.ApplyCameraInterfaceSettings({0, 1500, 0});
         },
         true},
        {L"RemoveFactoryLimitGain", [](InstantCameraWrapperBase& c) { c.RemoveFactoryLimitGain(true); }, true},
    };
    // Construction with a null pointer must succeed; the guard belongs to the operations, so the
    // exception can name the one that was called.
    InstantCameraGigE gige(nullptr);
    InstantCamera1394 ieee1394(nullptr);
    struct Family {
        InstantCameraWrapperBase& camera;
        std::wstring className;
        std::wstring file;
        // Name of the guarded pointer member, which differs between the families and has to appear
        // in the assertion's arguments.
        std::wstring member;
    } const families[] = {
        {gige, L"InstantCameraGigE", L"instantcameragige", L"m_cameraGigE"},
        {ieee1394, L"InstantCamera1394", L"instantcamera1394", L"m_camera1394"},
    };
    for (const Family& family : families) {
        for (const Case& c : cases) {
            SCOPED_TRACE(family.className + L"::" + c.operation);
            const auto error = RaisedBy<COrvException>([&] { c.call(family.camera); });
            // Comparing addresses through the base class is enough to tell the two objects apart,
            // so the row needs no separate family flag.
            if (c.gigeOnly && &family.camera == &ieee1394) {
                EXPECT_FALSE(error.has_value());
                continue;
            }
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->GetCode(), COrvException::kAssertionError);
            // The description keeps its placeholder %1; the member's name travels separately in
            // the arguments, which is why the two are checked one after the other.
            EXPECT_EQ(error->GetDescription(), L"This pointer is NULL:\n\n   '%1'");
            EXPECT_THAT(error->GetArguments(), HasSubstr(L"'" + family.member + L"'"));
            EXPECT_THAT(error->GetSource(), LocatedAt(family.className + L"::" + c.operation, family.file));
        }
        // The callback setters have no guard.
        family.camera.SetImageGrabbedCallback([](GrabResultWrapper&) {});
        family.camera.SetCameraDeviceRemovedCallback([] {});
    }
    // Covers all rows of both families at once: none of the listed SDK calls may have been made
    // before or after an assertion.
    EXPECT_THAT(cameras.TraceLinesOf({"Open", "Close", "StartGrabbing", "StopGrabbing", "SetValue"}), ElementsAre());
}

// Logs and support staff know each class by its file: every class of object the camera object
// hands out, one failing operation each, through the camera object of both families. A
// family's classes and files end in the family's name.
TEST(InstantCameraErrorLocationsTest, EachClassNamesItsOwnFile) {
    const EmulatedCameras cameras("camera-locations.json");
    // Each row provokes one failure in one class. Names are stored without the family part, so a
    // single row serves both cameras.
    struct Case {
        const wchar_t* className;  // without the family's suffix where the class has one
        const wchar_t* operation;
        const wchar_t* file;  // likewise
        // Decides whether the family's ending is added to both class and file: TriggerModeWrapper
        // in enumwrappers becomes TriggerModeWrapperGigE in enumwrappersgige, while
        // IntegerWrapperImplementation stays as it is for both families.
        bool perFamily;
        std::function<void(InstantCameraWrapperBase&)> fail;
    } const cases[] = {
        {L"InstantCamera", L"Open", L"instantcamera", true, [](auto& c) { c.Open(); }},
        {L"IntegerWrapperImplementation", L"GetValue", L"pylonwrapperbasedefinitions", false,
         [](auto& c) { c.GetWidth().GetValue(); }},
        {L"FloatWrapperImplementation", L"GetValue", L"pylonwrapperbasedefinitions", false,
         [](auto& c) { c.GetExposureTimeAbs().GetValue(); }},
        {L"BooleanWrapperImplementation", L"GetValue", L"pylonwrapperbasedefinitions", false,
         [](auto& c) { c.GetAcquisitionFrameRateEnable().GetValue(); }},
        {L"TestImageWrapper", L"GetValue", L"enumwrappers", true, [](auto& c) { c.GetTestImage().GetValue(); }},
        {L"TestImageWrapper", L"PutValue", L"enumwrappers", true, [](auto& c) { c.GetTestImage().PutValue(-1); }},
        {L"TriggerModeWrapper", L"GetValue", L"enumwrappers", true, [](auto& c) { c.GetTriggerModes().GetValue(); }},
        {L"AcquisitionModesWrapper", L"GetValue", L"enumwrappers", true,
         [](auto& c) { c.GetAcquisitionMode().GetValue(); }},
        {L"AcquisitionModesWrapper", L"PutValue", L"enumwrappers", true,
         [](auto& c) { c.GetAcquisitionMode().PutValue(AcquisitionMode_MultiFrame); }},
        {L"TriggerActivationsWrapper", L"GetValue", L"enumwrappers", true,
         [](auto& c) { c.GetTriggerActivation().GetValue(); }},
        {L"AutoFunctionAOISelectorsWrapper", L"GetValue", L"enumwrappers", true,
         [](auto& c) { c.GetAutoFunctionAOISelector().GetValue(); }},
        {L"ExposureModesWrapper", L"GetValue", L"enumwrappers", true, [](auto& c) { c.GetExposureMode().GetValue(); }},
        {L"AutoFunctionProfilesWrapper", L"GetValue", L"enumwrappers", true,
         [](auto& c) { c.GetAutoFunctionProfile().GetValue(); }},
        {L"ExposureAutosWrapper", L"GetValue", L"enumwrappers", true, [](auto& c) { c.GetExposureAuto().GetValue(); }},
        {L"GainAutosWrapper", L"GetValue", L"enumwrappers", true, [](auto& c) { c.GetGainAuto().GetValue(); }},
        {L"PixelFormatsWrapper", L"GetValue", L"enumwrappers", true, [](auto& c) { c.GetPixelFormat().GetValue(); }},
        {L"PixelFormatsWrapper", L"Convert", L"enumwrappers", true,
         [](auto& c) { c.GetPixelFormat().PutValue(static_cast<PixelFormats>(5)); }},
        {L"BalanceWhiteAutosWrapper", L"GetValue", L"enumwrappers", true,
         [](auto& c) { c.GetBalanceWhiteAuto().GetValue(); }},
    };
    // Outlives the camera objects, whose grab threads call into it.
    OrvTest::Recorder<std::optional<COrvException>> grabResultErrors;
    struct Family {
        std::unique_ptr<InstantCameraWrapperBase> camera;
        // Class and file endings are kept apart because they differ in case for GigE; for 1394
        // they are the same.
        std::wstring classSuffix;
        std::wstring fileSuffix;
    } const families[] = {
        {cameras.Make<InstantCameraGigE>("51000081"), L"GigE", L"gige"},
        {cameras.Make<InstantCamera1394>("52000081"), L"1394", L"1394"},
    };
    // Counts across both families, since they share one recorder: the GigE pass waits for 1 result
    // and the 1394 pass for 2. Restarting at 1 would let the second wait be satisfied by the first
    // family's entry.
    std::size_t grabs = 0;
    for (const Family& family : families) {
        InstantCameraWrapperBase& camera = *family.camera;
        for (const Case& c : cases) {
            // Gives, for example, "InstantCameraGigE::Open" in the first pass and
            // "InstantCamera1394::Open" in the second.
            const std::wstring function = c.className + (c.perFamily ? family.classSuffix : L"") + L"::" + c.operation;
            SCOPED_TRACE(function);
            const auto error = RaisedBy<COrvException>([&] { c.fail(camera); });
            ASSERT_TRUE(error.has_value());
            EXPECT_THAT(error->GetSource(), LocatedAt(function, c.file + (c.perFamily ? family.fileSuffix : L"")));
        }

        // The grab result, inside the image callback; the failed Open left its registrations.
        camera.Close();
        // The wrapper of the grabbed image is used only inside the callback, so the failing call
        // is made there and the exception is carried out as a value. RaisedBy catches it, so it
        // does not travel on into the grabbing code.
        camera.SetImageGrabbedCallback([&grabResultErrors](GrabResultWrapper& image) {
            grabResultErrors.Add(RaisedBy<COrvException>([&] { image.GetImageSize(); }));
        });
        // Unlike the Open in the first row of the table, this one has to succeed, otherwise no
        // image can arrive.
        camera.Open();
        // Asks for a single image, so each family adds one entry and the newest entry belongs to
        // the current family.
        camera.StartGrabbing(1);
        ASSERT_TRUE(grabResultErrors.WaitFor(++grabs));
        const auto error = grabResultErrors.Values().back();
        // An empty entry means the callback ran but GetImageSize raised nothing, so it has to be
        // ruled out before the source is read.
        ASSERT_TRUE(error.has_value());
        EXPECT_THAT(error->GetSource(),
                    LocatedAt(L"GrabResultWrapperImplementation::GetImageSize", L"pylonwrapperbasedefinitions"));
    }
}

// Filters the trace down to the calls that matter for opening and closing. It selects by name
// only; the lines come back in the order the calls were made, whatever the order of this list.
const std::vector<std::string> kRegistrationCalls = {"RegisterImageEventHandler",
                                                     "RegisterConfiguration",
                                                     "DeregisterImageEventHandler",
                                                     "DeregisterConfiguration",
                                                     "Open",
                                                     "Close"};

// Both handlers have to be registered before Open and taken off before Close. The IsOpen checks in
// between tie the traced calls to the state the caller sees.
TEST(InstantCameraOpenCloseTest, OpenRegistersBothPartsThenOpensAndCloseUndoesIt) {
    const EmulatedCameras cameras("camera-lifecycle.json");
    const auto camera = cameras.Make<InstantCameraGigE>(kLifecycleGigE);
    const std::string serial = kLifecycleGigE;
    EXPECT_FALSE(camera->IsOpen());
    camera->Open();
    EXPECT_TRUE(camera->IsOpen());
    camera->Close();
    EXPECT_FALSE(camera->IsOpen());
    EXPECT_THAT(cameras.TraceLinesOf(kRegistrationCalls),
                ElementsAre(TraceLine({"RegisterImageEventHandler", serial, "1", "0"}),
                            TraceLine({"RegisterConfiguration", serial, "1", "0"}), TraceLine({"Open", serial}),
                            TraceLine({"DeregisterImageEventHandler", serial}),
                            TraceLine({"DeregisterConfiguration", serial}), TraceLine({"Close", serial})));
}

// The camera object does not track whether it is open or registered. Close on a new object still
// makes its three calls, and each Open makes its three again, which adds up to the nine lines
// below.
TEST(InstantCameraOpenCloseTest, OpenTwiceRegistersTwiceAndCloseUnopenedStillDeregisters) {
    const EmulatedCameras cameras("camera-lifecycle.json");
    const std::string serial = kLifecycle1394;
    const auto camera = cameras.Make<InstantCamera1394>(serial);
    camera->Close();
    camera->Open();
    camera->Open();
    EXPECT_TRUE(camera->IsOpen());
    EXPECT_THAT(
        cameras.TraceLinesOf(kRegistrationCalls),
        ElementsAre(TraceLine({"DeregisterImageEventHandler", serial}), TraceLine({"DeregisterConfiguration", serial}),
                    TraceLine({"Close", serial}), TraceLine({"RegisterImageEventHandler", serial, "1", "0"}),
                    TraceLine({"RegisterConfiguration", serial, "1", "0"}), TraceLine({"Open", serial}),
                    TraceLine({"RegisterImageEventHandler", serial, "1", "0"}),
                    TraceLine({"RegisterConfiguration", serial, "1", "0"}), TraceLine({"Open", serial})));
}

// A failed Open takes back the registrations it made, so that a retry registers once.
TEST(InstantCameraOpenCloseTest, SdkFailureInOpenReachesTheCallerAndTakesBackItsRegistrations) {
    // The rows fail at different steps, and the calls that follow show that only what succeeded is
    // undone. When Open itself is refused, both handlers are deregistered; when the configuration
    // is refused, only the image handler is.
    struct Case {
        const char* serial;
        const wchar_t* description;
        std::vector<std::string> calls;  // of the failed Open
    } const cases[] = {
        {"51000031",
         L"Device is busy",
         {TraceLine({"RegisterImageEventHandler", "51000031", "1", "0"}),
          TraceLine({"RegisterConfiguration", "51000031", "1", "0"}), TraceLine({"Open", "51000031"}),
          TraceLine({"DeregisterImageEventHandler", "51000031"}), TraceLine({"DeregisterConfiguration", "51000031"})}},
        {"51000032",
         L"Registration refused",
         {TraceLine({"RegisterImageEventHandler", "51000032", "1", "0"}),
          TraceLine({"RegisterConfiguration", "51000032", "1", "0"}),
          TraceLine({"DeregisterImageEventHandler", "51000032"})}},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so the trace holds the calls of this row alone and can be
        // compared as a whole.
        const EmulatedCameras cameras("camera-sdkfaults.json");
        const auto camera = cameras.Make<InstantCameraGigE>(c.serial);
        const auto error = RaisedBy<COrvException>([&] { camera->Open(); });
        ASSERT_TRUE(error.has_value()) << c.serial;
        EXPECT_EQ(error->GetCode(), COrvException::kGeneralError);
        EXPECT_EQ(error->GetDescription(), c.description);
        EXPECT_THAT(error->GetSource(), LocatedAt(L"InstantCameraGigE::Open", L"instantcameragige"));
        // The caller must find the object closed after the exception, ready for another Open.
        EXPECT_FALSE(camera->IsOpen());
        EXPECT_EQ(cameras.TraceLinesOf(kRegistrationCalls), c.calls) << c.serial;
    }
}

// Records when each callback goes and what the trace held by then.
struct Destruction {
    const char* callback;
    std::vector<std::string> traceThen;
};

// Deleting an open, grabbing camera object leaves stopping and releasing to the SDK camera's
// deletion; the last runtime reference goes after that, the callbacks last of all.
TEST(InstantCameraLifecycleTest, DestructionReleasesSdkCameraThenRuntimeThenCallbacks) {
    // Not const, unlike in the other tests, because ReleaseRuntime changes it. It and the
    // destructions list are declared before the camera object, since the probes use both while
    // that object is being destroyed.
    EmulatedCameras cameras("camera-lifecycle.json");
    const std::string serial = kLifecycleGigE;
    std::vector<Destruction> destructions;
    OrvTest::Recorder<int> images;
    auto camera = cameras.Make<InstantCameraGigE>(serial);
    // Makes a token that reports its own end. A shared_ptr built from nullptr with a deleter still
    // runs the deleter when its last copy goes, so copying the callback around does not trigger it
    // early.
    const auto probe = [&](const char* callback) {
        return std::shared_ptr<void>(nullptr, [&destructions, &cameras, callback](void*) {
            // Takes the whole trace at this moment, which fixes what the SDK had done before the
            // callback went.
            destructions.push_back({callback, cameras.TraceLines()});
        });
    };
    // The token lives in the lambda's capture, so it ends when the camera object drops its last
    // copy of the callback.
    camera->SetImageGrabbedCallback([&images, p = probe("image")](GrabResultWrapper&) { images.Add(0); });
    camera->SetCameraDeviceRemovedCallback([p = probe("removal")] {});
    // This and the next call make the camera object create a parameter object and the device
    // information, so the deletion below also has to deal with them.
    camera->GetSensorWidth();
    camera->GetDeviceInfo();
    camera->Open();
    camera->StartGrabbing();
    // Waits until images are really arriving; otherwise the deletion might take place before
    // grabbing had got under way.
    ASSERT_TRUE(images.WaitFor(3));
    // From here the camera object holds the last runtime reference, so the runtime must end within
    // the following reset and not when the test's own helper is destroyed.
    cameras.ReleaseRuntime();
    camera.reset();

    // Both tokens must have ended inside reset; the checks below index the two entries.
    ASSERT_EQ(destructions.size(), 2u);
    EXPECT_STREQ(destructions[0].callback, "removal");
    EXPECT_STREQ(destructions[1].callback, "image");
    // The removal callback goes first, so if its trace already ends with the runtime's shutdown,
    // the image callback was still there at that point too.
    const std::vector<std::string>& trace = destructions[0].traceThen;
    // Makes the index of the last line but one valid.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], TraceLine({"DestroyDevice", serial}));
    EXPECT_EQ(trace.back(), "PylonTerminate");
    // Checked on the complete trace: the camera object makes none of these calls on its own when
    // it is deleted while open.
    EXPECT_THAT(cameras.TraceLinesOf({"DeregisterImageEventHandler", "DeregisterConfiguration", "Close"}),
                ElementsAre());
}

// Each code unit is cut to 8 bits with no regard to the code page, so distinct characters can end
// up as the same byte. The expected strings are therefore written as bytes.
TEST(InstantCameraDeviceInfoTest, NarrowsEachUtf16CodeUnitToItsLowByte) {
    const EmulatedCameras cameras("camera-deviceinfo.json");
    const auto camera = cameras.Make<InstantCameraGigE>("51000041");
    DeviceInfoWrapper& info = camera->GetDeviceInfo();
    // The device information is kept like the parameter objects: a second call gives the same
    // object.
    EXPECT_EQ(&camera->GetDeviceInfo(), &info);
    // U+00E9 -> E9, U+0160 -> 60, U+1D11E (D834 DD1E) -> 34 1E.
    EXPECT_EQ(info.GetModelName(), std::string("Caf\xE9 \x60 \x34\x1E"));
    // A hex escape in a string literal runs on through all hex digits that follow, so the blank
    // after E9 is what ends it; a digit directly behind it would change the byte.
    EXPECT_EQ(info.GetFriendlyName(), std::string("Line \xE9 (51000041)"));
}

// The selector is written again before each of the two stream channel values. The order matters,
// because a selector determines which channel the value after it applies to.
TEST(InstantCameraInterfaceSettingsTest, WritesSelectorAndValueForEachStreamChannelFeature) {
    const EmulatedCameras cameras("camera-lifecycle.json");
    const std::string serial = kLifecycleGigE;
    const auto camera = cameras.Make<InstantCameraGigE>(serial);
    camera->Open();
    // The second setting, 1500, goes to GevSCPSPacketSize and the third, 0, to GevSCPD. The first,
    // -12345, appears in none of the expected writes, so it must not reach the device.
    camera->ApplyCameraInterfaceSettings({-12345, 1500, 0});
    // Each call writes two features: it selects Gain and then sets RemoveLimits to the argument,
    // so true followed by false gives four more lines.
    camera->RemoveFactoryLimitGain(true);
    camera->RemoveFactoryLimitGain(false);
    EXPECT_THAT(cameras.TraceLinesOf({"SetValue"}),
                ElementsAre(TraceLine({"SetValue", serial, "GevStreamChannelSelector", "StreamChannel0"}),
                            TraceLine({"SetValue", serial, "GevSCPSPacketSize", "1500"}),
                            TraceLine({"SetValue", serial, "GevStreamChannelSelector", "StreamChannel0"}),
                            TraceLine({"SetValue", serial, "GevSCPD", "0"}),
                            TraceLine({"SetValue", serial, "ParameterSelector", "Gain"}),
                            TraceLine({"SetValue", serial, "RemoveLimits", "true"}),
                            TraceLine({"SetValue", serial, "ParameterSelector", "Gain"}),
                            TraceLine({"SetValue", serial, "RemoveLimits", "false"})));
}

// A refused write (out of range, or failing on the device) ends the sequence there.
TEST(InstantCameraInterfaceSettingsTest, FailingWriteStopsTheSequence) {
    struct Case {
        const char* fixture;
        const char* serial;
        // The value under test. With -1 the write is refused as out of range; with 1500 the value
        // itself is acceptable and the device's fault stops it.
        std::int32_t packetSize;
        const wchar_t* description;  // null: any
    } const cases[] = {
        {"camera-lifecycle.json", kLifecycleGigE, -1, nullptr},
        {"camera-sdkfaults.json", "51000031", 1500, L"Packet size refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const EmulatedCameras cameras(c.fixture);
        const auto camera = cameras.Make<InstantCameraGigE>(c.serial);
        // The third setting is 7, a value that would show up in the trace if the sequence went on
        // to GevSCPD after the refusal.
        const auto error = RaisedBy<COrvException>([&] { camera->ApplyCameraInterfaceSettings({0, c.packetSize, 7}); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->GetCode(), COrvException::kGeneralError);
        if (c.description != nullptr) {
            EXPECT_EQ(error->GetDescription(), c.description);
        }
        EXPECT_THAT(error->GetSource(),
                    LocatedAt(L"InstantCameraGigE::ApplyCameraInterfaceSettings", L"instantcameragige"));
        // The refused write is itself in the trace, so two lines are expected: the selector and
        // the packet size, for example "-1" in the first row. The second selector write and
        // GevSCPD must be missing.
        EXPECT_THAT(cameras.TraceLinesOf({"SetValue"}),
                    ElementsAre(TraceLine({"SetValue", c.serial, "GevStreamChannelSelector", "StreamChannel0"}),
                                TraceLine({"SetValue", c.serial, "GevSCPSPacketSize", std::to_string(c.packetSize)})));
    }
}

// Callers can use these operations through the base class without asking for the family. The
// camera is opened first, so the empty trace is not merely the result of a closed device.
TEST(InstantCameraInterfaceSettingsTest, GigEOnlyOperationsDoNothingOn1394) {
    const EmulatedCameras cameras("camera-lifecycle.json");
    const auto camera = cameras.Make<InstantCamera1394>(kLifecycle1394);
    camera->Open();
    camera->ApplyCameraInterfaceSettings({0, 1500, 0});
    camera->RemoveFactoryLimitGain(true);
    EXPECT_THAT(cameras.TraceLinesOf({"SetValue"}), ElementsAre());
}

}  // namespace
}  // namespace Orvane::Cameras
