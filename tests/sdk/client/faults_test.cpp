// Every operation whose failure an emulation description may name, raised through the SDK by
// the call it names with the text the description gives it. The table needs a case for each
// operation of the list, so that no name is accepted without being raised.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <pylon/PylonIncludes.h>

#include "runtimeinterface/faultoperations.h"
#include "support/cameraemulation.h"
#include "support/raisedexception.h"
#include "support/sdksession.h"
#include "support/waiting.h"

namespace Pylon {
namespace {

using GenICam::GenericException;
using OrvSdk::FaultOperation;
using OrvSdk::FaultOperationInfo;
using OrvSdk::FaultScope;
using OrvTest::CreateDevice;
using OrvTest::TextRaisedBy;

// The serial number joins the two halves of a case: DescriptionWith writes it into the emulated
// camera, and the cases ask CreateDevice for it.
constexpr const char* kSerial = "61000001";

// The fault's name in a description: the operation's, on the feature Width for the feature forms.
std::string FaultName(const FaultOperationInfo& info) {
    // An operation of Feature scope gets the suffix, so one called GetValue becomes
    // "GetValue:Width", while the name of any other scope is used unchanged. A case for a feature
    // operation therefore has to act on Width, the feature that the fault is tied to.
    return info.scope == FaultScope::Feature ? std::string(info.name) + ":Width" : info.name;
}

// One small GigE camera; the fault on the runtime or on the camera, as its scope says.
std::string DescriptionWith(const FaultOperationInfo& info) {
    // Key and text are built from the same name, for example "Open": "Open failed". The test
    // rebuilds the expected text by appending " failed" to FaultName, so the two places must
    // change together.
    const std::string fault = "{ \"" + FaultName(info) + "\": \"" + FaultName(info) + " failed\" }";
    const bool runtime = info.scope == FaultScope::Runtime;
    // A runtime fault becomes a member of the outermost object, ahead of the devices; any other
    // scope puts it inside the device, behind the features. The first form carries its comma at
    // the end and the second at the start, which keeps the JSON well formed either way.
    return std::string("{ ") + (runtime ? "\"faults\": " + fault + ", " : "") +
           R"("devices": [ { "deviceClass": "BaslerGigE", "serialNumber": ")" + kSerial +
           R"(", "features": { "Width": { "value": 64 }, "Height": { "value": 48 }, "ExposureTimeAbs": { "value": 20.0 } })" +
           (runtime ? "" : ", \"faults\": " + fault) + " } ] }";
}

// Ties PylonTerminate to the end of a scope. When PylonInitialize throws, the object never came
// into being and its destructor does not run, so a failed start is not terminated. The cases
// declare it first, so that the camera is destroyed before the runtime is terminated.
class Initialized {
public:
    Initialized() { PylonInitialize(); }
    ~Initialized() { PylonTerminate(); }
    // A copy would call PylonTerminate a second time for a single PylonInitialize.
    Initialized(const Initialized&) = delete;
    Initialized& operator=(const Initialized&) = delete;
};

// Calls one accessor of the first image's result while its notification runs.
class ResultAccess : public CImageEventHandler {
public:
    explicit ResultAccess(std::function<void(const CGrabResultPtr&)> access) : m_access(std::move(access)) {}
    void OnImageGrabbed(CInstantCamera& /*camera*/, const CGrabResultPtr& result) override {
        // The exception is turned into text inside the notification, so it does not travel on into
        // the camera, and the waiting test thread receives a plain string.
        std::string text = TextRaisedBy<GenericException>([&] { m_access(result); });
        // A promise takes a value only once, and a second set_value would throw. The exchange
        // returns false to the first notification alone, so a further one leaves the promise as it
        // is.
        if (!m_answered.exchange(true)) m_text.set_value(std::move(text));
    }
    // Can be called once per handler, because a promise hands out its future only once. If no
    // image arrives within the timeout, the answer is a marker that matches no configured text, so
    // the test fails instead of hanging.
    std::string Text() {
        std::future<std::string> text = m_text.get_future();
        return text.wait_for(OrvTest::kTimeout) == std::future_status::ready ? text.get() : "<no image>";
    }

private:
    std::function<void(const CGrabResultPtr&)> m_access;
    std::atomic<bool> m_answered{false};
    std::promise<std::string> m_text;
};

// The declaration order matters: on return the camera is destroyed first, then the handler it
// still has registered, and the runtime is terminated last. The text is fetched before any of
// that, while the grab can still notify.
std::string RaisedByResultAccess(std::function<void(const CGrabResultPtr&)> access) {
    const Initialized sdk;
    ResultAccess handler(std::move(access));
    CBaslerGigEInstantCamera camera(CreateDevice(kSerial));
    camera.RegisterImageEventHandler(&handler, RegistrationMode_Append, Cleanup_None);
    camera.Open();
    // One image is enough, since the handler reports only its first notification.
    camera.StartGrabbing(1);
    return handler.Text();
}

// Runs the steps that lead to the operation and returns the text that the operation raised;
// a failing earlier step lets its exception leave.
struct FaultCase {
    FaultOperation operation;
    // Expects the emulation description to be in place already, because each case starts the
    // runtime itself when it is called.
    std::function<std::string()> raise;
};

// The table is built on the first call and kept. Building it touches no SDK function; the steps
// run only when raise is called.
const std::vector<FaultCase>& FaultCases() {
    static const std::vector<FaultCase> cases = {
        {FaultOperation::PylonInitialize, [] { return TextRaisedBy<GenericException>([] { const Initialized sdk; }); }},
        {FaultOperation::EnumerateDevices,
         [] {
             // The runtime is started outside TextRaisedBy here and in the cases below, so an
             // error in a preparatory step is not mistaken for the text of the operation under
             // test.
             const Initialized sdk;
             DeviceInfoList devices;
             return TextRaisedBy<GenericException>([&] { CTlFactory::GetInstance().EnumerateDevices(devices); });
         }},
        {FaultOperation::CreateDevice,
         [] {
             const Initialized sdk;
             // Should the creation succeed after all, the device is handed straight back instead
             // of being leaked.
             return TextRaisedBy<GenericException>(
                 [] { CTlFactory::GetInstance().DestroyDevice(CreateDevice(kSerial)); });
         }},
        {FaultOperation::Open,
         [] {
             const Initialized sdk;
             CBaslerGigEInstantCamera camera(CreateDevice(kSerial));
             return TextRaisedBy<GenericException>([&] { camera.Open(); });
         }},
        {FaultOperation::Close,
         [] {
             const Initialized sdk;
             CBaslerGigEInstantCamera camera(CreateDevice(kSerial));
             camera.Open();
             return TextRaisedBy<GenericException>([&] { camera.Close(); });
         }},
        {FaultOperation::StartGrabbing,
         [] {
             const Initialized sdk;
             CBaslerGigEInstantCamera camera(CreateDevice(kSerial));
             camera.Open();
             return TextRaisedBy<GenericException>([&] { camera.StartGrabbing(); });
         }},
        {FaultOperation::StopGrabbing,
         [] {
             const Initialized sdk;
             CBaslerGigEInstantCamera camera(CreateDevice(kSerial));
             camera.Open();
             // Started without a count, so the grab does not end by itself before StopGrabbing is
             // called.
             camera.StartGrabbing();
             return TextRaisedBy<GenericException>([&] { camera.StopGrabbing(); });
         }},
        {FaultOperation::RegisterImageEventHandler,
         [] {
             const Initialized sdk;
             // Declared before the camera, so it is still alive when the camera goes. The plain
             // base class will do, because this case grabs no image.
             CImageEventHandler handler;
             CBaslerGigEInstantCamera camera(CreateDevice(kSerial));
             return TextRaisedBy<GenericException>(
                 [&] { camera.RegisterImageEventHandler(&handler, RegistrationMode_Append, Cleanup_None); });
         }},
        {FaultOperation::RegisterConfiguration,
         [] {
             const Initialized sdk;
             CConfigurationEventHandler handler;
             CBaslerGigEInstantCamera camera(CreateDevice(kSerial));
             return TextRaisedBy<GenericException>(
                 [&] { camera.RegisterConfiguration(&handler, RegistrationMode_Append, Cleanup_None); });
         }},
        {FaultOperation::DeregisterImageEventHandler,
         [] {
             const Initialized sdk;
             CImageEventHandler handler;
             CBaslerGigEInstantCamera camera(CreateDevice(kSerial));
             camera.RegisterImageEventHandler(&handler, RegistrationMode_Append, Cleanup_None);
             return TextRaisedBy<GenericException>([&] { camera.DeregisterImageEventHandler(&handler); });
         }},
        {FaultOperation::DeregisterConfiguration,
         [] {
             const Initialized sdk;
             CConfigurationEventHandler handler;
             CBaslerGigEInstantCamera camera(CreateDevice(kSerial));
             camera.RegisterConfiguration(&handler, RegistrationMode_Append, Cleanup_None);
             return TextRaisedBy<GenericException>([&] { camera.DeregisterConfiguration(&handler); });
         }},
        {FaultOperation::GrabSucceeded,
         [] { return RaisedByResultAccess([](const CGrabResultPtr& result) { result->GrabSucceeded(); }); }},
        {FaultOperation::GetBuffer,
         [] { return RaisedByResultAccess([](const CGrabResultPtr& result) { result->GetBuffer(); }); }},
        {FaultOperation::GetImageSize,
         [] { return RaisedByResultAccess([](const CGrabResultPtr& result) { result->GetImageSize(); }); }},
        {FaultOperation::GetErrorDescription,
         [] { return RaisedByResultAccess([](const CGrabResultPtr& result) { result->GetErrorDescription(); }); }},
        {FaultOperation::GetValue,
         [] {
             const Initialized sdk;
             CBaslerGigEInstantCamera camera(CreateDevice(kSerial));
             camera.Open();
             return TextRaisedBy<GenericException>([&] { camera.Width.GetValue(); });
         }},
        {FaultOperation::SetValue,
         [] {
             const Initialized sdk;
             CBaslerGigEInstantCamera camera(CreateDevice(kSerial));
             camera.Open();
             return TextRaisedBy<GenericException>([&] { camera.Width.SetValue(32); });
         }},
    };
    return cases;
}

// Runs every listed operation against an emulation of its own, in which that operation alone is
// set to fail.
TEST(FaultsTest, EveryNamedOperationRaisesItsConfiguredText) {
    for (const FaultOperationInfo& info : OrvSdk::kFaultOperations) {
        const std::string name = FaultName(info);
        SCOPED_TRACE(name);
        const auto& cases = FaultCases();
        const auto found = std::find_if(cases.begin(), cases.end(),
                                        [&info](const FaultCase& c) { return c.operation == info.operation; });
        ASSERT_NE(found, cases.end()) << "no case raises the fault " << name;
        // The search above stops at its first match and would hide a second case for the same
        // operation, so the count has to be exactly one.
        ASSERT_EQ(std::count_if(cases.begin(), cases.end(),
                                [&info](const FaultCase& c) { return c.operation == info.operation; }),
                  1);
        // Set up before raise, which initializes the runtime, and released at the end of each
        // round, so one operation's fault does not reach the next.
        const auto emulation = OrvTest::CameraEmulation::WithDescription(DescriptionWith(info));
        try {
            EXPECT_EQ(found->raise(), name + " failed");
        } catch (const GenICam::GenericException& error) {
            // A non-fatal failure: the loop goes on, and the remaining operations are still
            // checked.
            ADD_FAILURE() << "a step before the operation failed: " << error.what();
        }
    }
}

}  // namespace
}  // namespace Pylon
