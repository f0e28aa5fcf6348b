// Detection and the whole road of a camera, as an application sees the library: only the
// public header and the shared library, on emulated cameras.
#include <orvpylonwrapper3x/orvdevicelist.h>
#include <orvpylonwrapper3x/orvlanguage.h>
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/cameraemulation.h"
#include "support/environment.h"
#include "support/fixtures.h"
#include "support/hresult.h"
#include "support/waiting.h"

namespace {

// The image bytes are untyped: applications write void* p = image.GetBuffer();
static_assert(std::is_same_v<decltype(std::declval<GrabResultWrapper&>().GetBuffer()), void*>);

using OrvTest::CameraEmulation;
using OrvTest::FixturePath;
using OrvTest::Hresult;

// Turns an empty pointer into "(none)", so that the tables below can state "no camera" as an
// expected model like any other.
std::string ModelOf(const std::unique_ptr<InstantCameraWrapperBase>& camera) {
    return camera ? camera->GetDeviceInfo().GetModelName() : "(none)";
}

// A described camera that offers its features by their standard names only: the parameter
// objects bound to the family's names reach them, and the camera's rules follow them.
TEST(DetectionTest, ParametersReachTheStandardNamesOfADescribedCamera) {
    const CameraEmulation cameras(FixturePath("standard-names.json"));
    auto camera = DetectCamera("Standard-Names");
    ASSERT_TRUE(camera);
    camera->Open();
    FloatWrapper& exposure = camera->GetExposureTimeAbs();
    ASSERT_TRUE(exposure.IsImplemented());
    exposure.PutValue(4000.0);
    EXPECT_DOUBLE_EQ(exposure.GetValue(), 4000.0);
    // An exposure of 4000 microseconds allows 1,000,000 / 4000 = 250 images a second. The value
    // was written through the family's name, so the rate shows that the camera's rule saw it too.
    EXPECT_DOUBLE_EQ(camera->GetResultingFrameRateAbs().GetValue(), 250.0) << "follows ExposureTime";
    // The frame rate setting takes part once it is enabled. 25 is then lower than the 250 the
    // exposure allows, and the lower one results.
    camera->GetAcquisitionFrameRateEnable().PutValue(true);
    camera->GetAcquisitionFrameRateAbs().PutValue(25.0);
    EXPECT_DOUBLE_EQ(camera->GetResultingFrameRateAbs().GetValue(), 25.0);
    camera->GetAutoFunctionAOIWidth().PutValue(320);
    EXPECT_EQ(camera->GetAutoFunctionAOIWidth().GetValue(), 320);
    // The largest offset shrinks as the area grows: with a width of 320 it is 960, together 1280.
    EXPECT_EQ(camera->GetAutoFunctionAOIOffsetX().GetMaxValue(), 960) << "the auto-function area follows its new names";
    camera->Close();
}

// Two camera objects of one emulated camera: the second one's Open is refused as a busy
// camera's, with the SDK's text, until the first one closes.
TEST(DetectionTest, ASecondCameraObjectOfAnOpenCameraCannotOpenIt) {
    const CameraEmulation cameras(FixturePath("road.json"));
    // Detecting the same camera twice is allowed; the conflict arises at Open, not when the second
    // object is made.
    auto first = DetectCamera("Line");
    auto second = DetectCamera("Line");
    ASSERT_TRUE(first && second);
    first->Open();
    // Stays empty if the second Open does not throw, and the search below then fails.
    std::wstring refusal;
    try {
        second->Open();
    } catch (const Orvane::COrvException& error) {
        refusal = error.GetDescription();
    }
    EXPECT_NE(refusal.find(L"cannot be opened: another camera object controls it"), std::wstring::npos) << refusal;
    EXPECT_FALSE(second->IsOpen());
    first->Close();
    // The same object that was refused opens now, so a failed Open leaves it usable and the first
    // one's Close gives the camera free.
    second->Open();
    EXPECT_TRUE(second->IsOpen());
    second->Close();
}

TEST(DetectionTest, WholeRoadOfACamera) {
    const CameraEmulation cameras(FixturePath("road.json"));
    auto camera = DetectCamera("Line");
    ASSERT_TRUE(camera);
    camera->Open();
    EXPECT_TRUE(camera->IsOpen());
    EXPECT_EQ(camera->GetDeviceInfo().GetModelName(), "Emulated GigE Camera");
    EXPECT_EQ(camera->GetDeviceInfo().GetFriendlyName(), "Line Camera 2 (21000001)");
    camera->GetExposureTimeAbs().PutValue(200.0);
    EXPECT_DOUBLE_EQ(camera->GetExposureTimeAbs().GetValue(), 200.0);
    // Mono8 takes one byte per pixel, which the image size checked further down depends on.
    camera->GetPixelFormat().PutValue(PixelFormat_Mono8);
    EXPECT_EQ(camera->GetPixelFormat().GetValue(), PixelFormat_Mono8);

    // The callback does not run on the test's thread, so the mutex guards the three results below
    // while images arrive, and the condition variable wakes the test.
    std::mutex mutex;
    std::condition_variable delivered;
    int images = 0;
    bool allSucceeded = true;
    std::uint64_t size = 0;
    camera->SetImageGrabbedCallback([&](GrabResultWrapper& image) {
        const std::lock_guard<std::mutex> lock(mutex);
        void* const buffer = image.GetBuffer();
        // Once false it stays false, so one failed image among the five is enough to fail the
        // test.
        allSucceeded = allSucceeded && image.GrabSucceeded() && buffer != nullptr;
        size = image.GetImageSize();
        ++images;
        delivered.notify_all();
    });
    camera->StartGrabbing(5);
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The wait tests its condition before sleeping, so images delivered before this line are
        // not missed. The count can be compared for equality because StartGrabbing(5) ends after
        // five images.
        ASSERT_TRUE(delivered.wait_for(lock, OrvTest::kTimeout, [&] { return images == 5; }));
    }
    // Must come before the checks below, which read the callback's results without the lock:
    // StopGrabbing returns once the last image was delivered.
    camera->StopGrabbing();
    EXPECT_FALSE(camera->IsGrabbing());
    EXPECT_TRUE(allSucceeded);
    // 320 by 240 pixels of one byte each, 76800 bytes.
    EXPECT_EQ(size, 320U * 240U);
    camera->Close();
    EXPECT_FALSE(camera->IsOpen());
    // The last camera takes the SDK down with it. It is destroyed here, before the trace is read,
    // because PylonTerminate would otherwise not be in it yet.
    camera.reset();
    EXPECT_EQ(cameras.TraceLinesOf({"PylonInitialize"}).size(), 1U);
    EXPECT_EQ(cameras.TraceLinesOf({"PylonTerminate"}).size(), 1U);
    const std::string trace = cameras.TraceText();
    // The exposure of 200.0 written above, as the emulated device received it: serial number,
    // feature and value separated by tabs.
    EXPECT_NE(trace.find("SetValue\t21000001\tExposureTimeAbs\t200\n"), std::string::npos) << trace;
}

TEST(DetectionTest, DetectCameraChoosesByNamePrefixThenFamily) {
    struct Case {
        const char* fixture;
        const char* name;
        const char* model;
    } const cases[] = {
        // clang-format off
        {"detect-names.json", "Line", "gige-line-camera-2"},      // prefix match; "line" and "Lin" do not match
        {"detect-names.json", "Lin", "gige-short"},               // the whole name is a prefix too
        {"detect-names.json", "", "gige-lowercase"},              // the first GigE camera
        {"detect-names.json", "Nothing like it", "gige-lowercase"},
        {"detect-names.json", "Firewire", "ieee1394-first"},      // a 1394 device matched: the GigE family refuses
        {"detect-1394-only.json", "Line", "ieee1394-first"},
        {"no-devices.json", "Line", "(none)"},
        // clang-format on
    };
    // Each case sets up its own emulation. The camera is a temporary that is gone when the
    // comparison ends, so the SDK is down again before the next case brings another description.
    for (const Case& c : cases) {
        const CameraEmulation cameras(FixturePath(c.fixture));
        EXPECT_EQ(ModelOf(DetectCamera(c.name)), c.model) << c.fixture << " / '" << c.name << "'";
    }
}

// The whole serial number, exactly, or no camera: never the name rules' fallback.
TEST(DetectionTest, DetectCameraBySerialNumberTakesOnlyThatDevice) {
    struct Case {
        const char* fixture;
        const char* serial;
        const char* model;
    } const cases[] = {
        {"detect-serials.json", "61000002", "gige-line"},  // the name "Line" would lead DetectCamera to "Line 2"
        {"detect-serials.json", "61000003", "ieee1394-side"},
        {"detect-serials.json", "6100000", "(none)"},  // a prefix of every serial number
        {"detect-serials.json", "61000001 ", "(none)"},
        {"detect-serials.json", "Line", "(none)"},
        {"no-devices.json", "61000001", "(none)"},
    };
    // The rows hold the number to a whole, exact match: seven of the eight digits, a trailing
    // space or a camera's name find nothing. Finding nothing is an empty pointer here, not an
    // exception.
    for (const Case& c : cases) {
        const CameraEmulation cameras(FixturePath(c.fixture));
        const auto camera = Orvane::DetectCameraBySerialNumber(c.serial);
        EXPECT_EQ(ModelOf(camera), c.model) << c.fixture << " / '" << c.serial << "'";
        if (camera) {
            // Asks the camera object for its device as well: the model could be right while the
            // object reports another serial number.
            EXPECT_EQ(Orvane::GetCameraDevice(*camera).serialNumber, c.serial);
            camera->Open();  // a camera of its device's family
            camera->Close();
        }
    }
}

// An empty serial number is refused with an error of its own, unlike an unknown one, which gives
// an empty pointer. The second case is a failure inside the SDK, which has to leave the function
// as the same exception type.
TEST(DetectionTest, DetectCameraBySerialNumberFailsAsTheModuleException) {
    struct Case {
        const char* fixture;
        const char* serial;
        std::uint32_t code;
        const wchar_t* description;  // a fragment
    } const cases[] = {
        {"detect-serials.json", "", 0x8043600B, L"The serial number to detect a camera by is empty."},
        {"init-fault.json", "61000001", 0x80430000, L"Emulated initialisation failure"},
    };
    for (const Case& c : cases) {
        const CameraEmulation cameras(FixturePath(c.fixture));
        try {
            Orvane::DetectCameraBySerialNumber(c.serial);
            // Records the failure without leaving the test, so the remaining case still runs.
            ADD_FAILURE() << c.fixture << " / '" << c.serial << "'";
        } catch (const Orvane::COrvException& error) {
            EXPECT_EQ(error.GetCode(), Hresult(c.code));
            EXPECT_NE(error.GetDescription().find(c.description), std::wstring::npos) << error.GetDescription();
            EXPECT_NE(error.GetSource().find(L"Function: 'DetectCameraBySerialNumber()'"), std::wstring::npos)
                << error.GetSource();
        }
    }
}

// One call and its outcome. An error of 0 means the call returns, with model "(none)" for an empty
// pointer; a row that expects an exception has its code in error and a null model.
struct DetectCameraExCase {
    const char* fixture;
    const char* name;
    const char* main;
    const char* auxiliary;
    const char* model;  // or the error code below
    std::uint32_t error;
};

// Both ways to miss an expected outcome are caught: a call that returns although an error was due
// fails at the comparison with 0, and one that throws although none was due fails at the
// comparison of the codes.
void ExpectDetectCameraEx(const std::vector<DetectCameraExCase>& cases) {
    for (const DetectCameraExCase& c : cases) {
        const CameraEmulation cameras(FixturePath(c.fixture));
        const std::string where = std::string(c.fixture) + " / " + c.name + " / " + c.auxiliary;
        try {
            const auto camera = DetectCameraEx(c.name, c.main, c.auxiliary);
            EXPECT_EQ(c.error, 0U) << where;
            // The guard is needed as well as useful: comparing a std::string with a null pointer
            // is undefined. A row with a null model that gets here has already failed the check
            // above.
            if (c.model) {
                EXPECT_EQ(ModelOf(camera), c.model) << where;
            }
        } catch (const Orvane::COrvException& error) {
            EXPECT_EQ(error.GetCode(), Hresult(c.error)) << where;
            // These errors name the inner function, although the application called
            // DetectCameraEx. Errors of the SDK name DetectCameraEx itself, as
            // SdkErrorsLeaveTheEntryPointAsTheModuleException checks.
            EXPECT_NE(error.GetSource().find(L"Function: 'DetectCameraOrvVideoBCAM()'"), std::wstring::npos) << where;
            EXPECT_TRUE(error.GetArguments().empty());
        }
    }
}

// Whether a miss is an error depends on the other two names. Among two GigE cameras, "nobody"
// gives an empty pointer while the main name is "MAIN", but 0x80436008 once the main name is
// "nobody" too. With no devices at all even a main request returns an empty pointer.
TEST(DetectionTest, DetectCameraExOutcomesInTheirOrder) {
    ExpectDetectCameraEx({
        {"no-devices.json", "MAIN", "MAIN", "AUX", "(none)", 0},
        {"ex-main-and-aux.json", "MAIN", "MAIN", "aux", "ieee1394-aux", 0},  // a 1394 device wins a main request
        {"ex-one-1394-aux.json", "MAIN", "MAIN", "aux", "ieee1394-aux", 0},
        {"ex-one-1394-aux.json", "other", "MAIN", "aux", nullptr, 0x80436009},
        {"ex-one-gige.json", "MAIN", "MAIN", "aux", "gige-only", 0},
        {"ex-one-gige.json", "other", "MAIN", "aux", "(none)", 0},
        {"ex-one-unnamed.json", "other", "MAIN", "", nullptr, 0x80436009},
        {"ex-two-gige.json", "AUX", "MAIN", "aux", "gige-aux", 0},  // case is ignored
        {"ex-two-gige.json", "nobody", "MAIN", "aux", "(none)", 0},
        {"ex-two-gige.json", "nobody", "nobody", "aux", nullptr, 0x80436008},
    });
}

// Names are UTF-8: every letter that has a simple case mapping is compared without its case;
// bytes that are no UTF-8 (here a Latin-1 \xC4) are compared as they are.
TEST(DetectionTest, DetectCameraExIgnoresTheCaseOfNonAsciiLetters) {
    // Case is ignored, accents are not: "kamera a" does not find the camera with the umlaut. The
    // lone byte C4 does not find it either, since in UTF-8 that capital letter is the two bytes C3
    // 84. The last two rows differ in the auxiliary name alone: with the umlaut it matches and
    // raises 0x80436009, with a plain A it does not.
    ExpectDetectCameraEx({
        {"ex-non-ascii-names.json", "kamera \u00E4", "MAIN", "aux", "gige-latin", 0},
        {"ex-non-ascii-names.json", "\u043A\u0410\u041C\u0415\u0420\u0430 \u0451", "MAIN", "aux", "gige-cyrillic", 0},
        {"ex-non-ascii-names.json", "\u03BF\u03B4\u03CC\u03C2", "MAIN", "aux", "gige-greek", 0},  // final sigma
        {"ex-non-ascii-names.json", "kamera a", "MAIN", "aux", "(none)", 0},
        {"ex-non-ascii-names.json", "kamera \xC4", "MAIN", "aux", "(none)", 0},
        {"ex-non-ascii-names.json", "kamera \xC4", "kamera \xC4", "aux", nullptr, 0x80436008},
        {"ex-one-non-ascii.json", "other", "MAIN", "KAMERA \u00E4", nullptr, 0x80436009},
        {"ex-one-non-ascii.json", "other", "MAIN", "KAMERA A", "(none)", 0},
    });
}

// A main request among two devices of other names: 0x6008, in the language of the process.
std::wstring NoCameraOfTheNameText() {
    const CameraEmulation cameras(FixturePath("ex-two-gige.json"));
    try {
        // Name and main name are equal, which makes this a main request; with another main name
        // the miss would return an empty pointer and no text.
        DetectCameraEx("nobody", "nobody", "aux");
    } catch (const Orvane::COrvException& error) {
        return error.GetDescription();
    }
    // Equals neither expected text, so a call that does not throw fails the comparison with a
    // readable reason.
    return L"(no error)";
}

const wchar_t* const kNoCameraOfTheNameInEnglish =
    L"Unable to detect a digital camera.\n\nPlease verify that the FireWire, Ethernet, or USB 3.0 cable is attached "
    L"properly.";

// The German suite below calls the same function and expects another text. Messages follow the
// language of the process, so the two tests cannot both pass in a process that speaks one
// language.
TEST(DetectionTest, NoCameraOfTheNameInEnglish) { EXPECT_EQ(NoCameraOfTheNameText(), kNoCameraOfTheNameInEnglish); }

// Services and daemon users often run without a home folder: no language is configured then,
// the messages arrive all the same, and only storing a language reports the missing place.
TEST(DetectionTest, WithoutAHomeFolderMessagesStillArrive) {
#if defined(_WIN32)
    // Leaves the test at once; the rest is still compiled on Windows but does not run.
    GTEST_SKIP() << "the settings are in the registry, which has its place whatever HOME says";
#endif
    // Lasts to the end of the test, because both the detection and the storing of a language below
    // have to meet the missing folder.
    const OrvTest::ScopedHomeOnlyEnvironment noHome("");
    {
        const CameraEmulation cameras(FixturePath("ex-two-gige.json"));
        try {
            DetectCameraEx("nobody", "nobody", "aux");
            ADD_FAILURE() << "no exception";
        } catch (const Orvane::COrvException& error) {
            EXPECT_EQ(error.GetCode(), Hresult(0x80436008));
            EXPECT_EQ(error.GetDescription(), kNoCameraOfTheNameInEnglish);
        }
    }
    // 0 stands for no stored language. Reading without a home folder gives it quietly, whereas
    // storing throws.
    EXPECT_EQ(Orvane::GetStoredLanguage(), 0U);
    try {
        Orvane::StoreLanguage(1031);
        ADD_FAILURE() << "stored without a place to store it";
    } catch (const Orvane::COrvException& error) {
        // 0x800700CB is Win32 error 203 (0xCB), a missing environment variable, in its HRESULT
        // form.
        EXPECT_EQ(error.GetCode(), Hresult(0x800700CB));
        EXPECT_EQ(error.GetDescription(), L"The environment variable that is needed is not set.");
    }
}

TEST(DetectionGermanTest, NoCameraOfTheNameInGerman) {
    EXPECT_EQ(NoCameraOfTheNameText(),
              L"Kann keine Digitalkamera erkennen.\n\nBitte stellen Sie sicher, dass das FireWire-, Ethernet- bzw. "
              L"USB 3.0-Kabel richtig eingesteckt ist.");
}

// Covers a text of the module's own for another error, so the German messages are not checked by
// the camera text alone.
TEST(DetectionGermanTest, AnEmptySerialNumberInGerman) {
    const CameraEmulation cameras(FixturePath("detect-serials.json"));
    try {
        Orvane::DetectCameraBySerialNumber("");
        ADD_FAILURE() << "no exception";
    } catch (const Orvane::COrvException& error) {
        EXPECT_EQ(error.GetDescription(), L"Die Seriennummer, nach der eine Kamera erkannt werden soll, ist leer.");
    }
}

TEST(DetectionTest, RuntimeLivesWhileACameraDoes) {
    const CameraEmulation cameras(FixturePath("road.json"));
    // "nobody" differs from the main name "main", so the miss returns an empty pointer instead of
    // throwing.
    EXPECT_FALSE(DetectCameraEx("nobody", "main", "aux"));
    EXPECT_EQ(cameras.TraceText(), "PylonInitialize\nPylonTerminate\n") << "a call that finds nothing";

    auto camera = DetectCamera("Line");
    ASSERT_TRUE(camera);
    // Repeats the fruitless call while a camera is alive. It adds no line to the trace: the counts
    // stay at two initialisations, one for the first call and one for the camera, and at the one
    // termination of the first call.
    EXPECT_FALSE(DetectCameraEx("nobody", "main", "aux"));
    EXPECT_EQ(cameras.TraceLinesOf({"PylonInitialize"}).size(), 2U);
    EXPECT_EQ(cameras.TraceLinesOf({"PylonTerminate"}).size(), 1U) << "the camera keeps the SDK up";
    camera.reset();
    EXPECT_EQ(cameras.TraceLinesOf({"PylonTerminate"}).size(), 2U) << "the last camera terminates it";
}

TEST(DetectionTest, RefusedSdkVersion) {
    const CameraEmulation cameras(FixturePath("version-3.3.json"));
    try {
        DetectCamera("Line");
        FAIL() << "3.3.0.0 accepted";
    } catch (const Orvane::COrvException& error) {
        EXPECT_EQ(error.GetCode(), Hresult(0x80436001));
        // The first argument is the version the SDK reported, the same one the message names.
        EXPECT_EQ(error.GetArguments(), L"\nArg1: '3.3.0.0'\nArg2: '3.2.2.3032'");
        EXPECT_NE(error.GetMessage().find(L"The version of the current Basler Pylon driver is 3.3.0.0."),
                  std::wstring::npos);
    }
    // The version can be asked for only after the SDK is up, so a refusal has to take it down
    // again; the exact trace shows that nothing else was called in between.
    EXPECT_EQ(cameras.TraceText(), "PylonInitialize\nPylonTerminate\n");
}

// Nesting that would overflow the stack of whatever walks the values is refused as the file's
// error.
TEST(DetectionTest, ADeeplyNestedDescriptionIsAnErrorOfItsFile) {
    // The brackets are balanced, so the text is well-formed JSON and its depth is what gets it
    // refused: 100,000 levels against a limit of 64.
    const CameraEmulation cameras =
        CameraEmulation::WithDescription(R"({"devices":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
    try {
        DetectCamera("Line");
        FAIL() << "detected";
    } catch (const Orvane::COrvException& error) {
        EXPECT_EQ(error.GetCode(), Orvane::COrvException::kGeneralError);
        // Widens the path character by character, which is right for ASCII paths.
        const std::wstring path(cameras.DescriptionPath().begin(), cameras.DescriptionPath().end());
        EXPECT_NE(error.GetDescription().find(path + L": its values are nested deeper than 64 levels"),
                  std::wstring::npos)
            << error.GetDescription().substr(0, 200);
    }
}

TEST(DetectionTest, SdkErrorsLeaveTheEntryPointAsTheModuleException) {
    struct Case {
        const char* fixture;
        const wchar_t* description;  // a fragment
    } const cases[] = {
        {"init-fault.json", L"Emulated initialisation failure"},
        {"invalid-description.json", L"invalid-description.json"},
    };
    for (const Case& c : cases) {
        const CameraEmulation cameras(FixturePath(c.fixture));
        // Both entry points have to turn the SDK's exceptions into the module's own, so each fault
        // is tried through each of them.
        for (const bool extended : {false, true}) {
            try {
                if (extended)
                    DetectCameraEx("a", "a", "b");
                else
                    DetectCamera("a");
                FAIL() << c.fixture;
            } catch (const Orvane::COrvException& error) {
                EXPECT_EQ(error.GetCode(), Orvane::COrvException::kGeneralError);
                EXPECT_NE(error.GetDescription().find(c.description), std::wstring::npos) << error.GetDescription();
                // The source names the function the application called, which tells the two entry
                // points apart for the same fault.
                EXPECT_NE(
                    error.GetSource().find(extended ? L"Function: 'DetectCameraEx()'" : L"Function: 'DetectCamera()'"),
                    std::wstring::npos);
            }
        }
    }
}

}  // namespace
