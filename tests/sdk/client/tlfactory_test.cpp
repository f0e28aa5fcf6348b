/*
 * Exercises the device factory, and the cameras that take devices from it, against three devices
 * described by a JSON fixture. The session also records a trace of runtime calls, from which tests
 * count creations and destructions. A property filter goes into CreateFirstDevice, and the raw
 * pointer that comes back is either returned through DestroyDevice or handed to a camera. From
 * then on the cleanup mode decides who destroys it, until the last PylonTerminate takes the
 * remaining devices away.
 */
#include <pylon/TlFactory.h>

#include <gtest/gtest.h>

#include <memory>

#include <pylon/PylonIncludes.h>

#include "support/fixtures.h"
#include "support/raisedexception.h"
#include "support/sdksession.h"

namespace Pylon {
namespace {

using OrvTest::FixturePath;
using OrvTest::SdkSession;
using OrvTest::TextRaisedBy;

class TlFactoryTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the factory is fetched before the session is set
    // up.
    CTlFactory& m_factory = CTlFactory::GetInstance();
    SdkSession m_session{FixturePath("client-devices.json")};
};

CDeviceInfo Filter(std::initializer_list<std::pair<const char*, const char*>> properties) {
    CDeviceInfo filter;
    for (const auto& [name, value] : properties) filter.SetPropertyValue(name, value);
    return filter;
}

TEST_F(TlFactoryTest, EnumeratesInTheTransportsOrderAndAppendsOnRequest) {
    // The list starts with one blank entry: a size of 3 afterwards shows that the contents were
    // replaced, where appending would give 4.
    DeviceInfoList devices(1);
    EXPECT_EQ(m_factory.EnumerateDevices(devices), 3u);
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].GetSerialNumber(), "41000001");
    EXPECT_EQ(devices[0].GetDeviceClass(), "BaslerGigE");
    EXPECT_EQ(devices[0].GetUserDefinedName(), "Line Camera 1");
    EXPECT_EQ(devices[0].GetModelName(), "Client GigE");
    EXPECT_TRUE(devices[0].IsFriendlyNameAvailable());
    EXPECT_EQ(devices[1].GetDeviceClass(), "Basler1394");
    EXPECT_EQ(devices[2].GetSerialNumber(), "41000003");

    // The result counts the devices this call found, 3, while the list grows from 3 to 6.
    EXPECT_EQ(m_factory.EnumerateDevices(devices, true), 3u);
    EXPECT_EQ(devices.size(), 6u);
}

TEST_F(TlFactoryTest, CreatesTheFirstDeviceMatchingEveryPropertySet) {
    // In the last case the class alone would pick 41000001, but its name is Line Camera 1, so the
    // search has to go on to 41000003.
    const struct {
        CDeviceInfo filter;
        const char* serial;
    } cases[] = {
        {CDeviceInfo(), "41000001"},
        {Filter({{"DeviceClass", "BaslerGigE"}}), "41000001"},
        {Filter({{"DeviceClass", "Basler1394"}}), "41000002"},
        {Filter({{"SerialNumber", "41000003"}}), "41000003"},
        {Filter({{"DeviceClass", "BaslerGigE"}, {"UserDefinedName", "Line Camera 2"}}), "41000003"},
    };
    for (const auto& c : cases) {
        IPylonDevice* device = m_factory.CreateFirstDevice(c.filter);
        EXPECT_EQ(device->GetDeviceInfo().GetSerialNumber(), c.serial);
        m_factory.DestroyDevice(device);
    }
    EXPECT_EQ(m_session.TraceLinesOf({"CreateDevice"}).size(), std::size(cases));
    EXPECT_EQ(m_session.TraceLinesOf({"DestroyDevice"}).size(), std::size(cases));
}

TEST_F(TlFactoryTest, RefusesAFilterNoDeviceMatches) {
    // Each property matches some device, 41000002 by class and 41000003 by serial number, but no
    // device has both.
    const CDeviceInfo filter = Filter({{"DeviceClass", "Basler1394"}, {"SerialNumber", "41000003"}});
    EXPECT_THROW(m_factory.CreateFirstDevice(filter), GenICam::RuntimeException);
}

TEST_F(TlFactoryTest, RefusesToDestroyWhatItDidNotCreateOrWhatACameraOwns) {
    IPylonDevice* device = m_factory.CreateFirstDevice();
    m_factory.DestroyDevice(device);
    EXPECT_THROW(m_factory.DestroyDevice(device), GenICam::LogicalErrorException);

    CBaslerGigEInstantCamera camera(m_factory.CreateFirstDevice());
    // Detaching and attaching again is how the test gets the pointer of a device that the camera
    // owns.
    IPylonDevice* attached = camera.DetachDevice();
    camera.Attach(attached);
    EXPECT_THROW(m_factory.DestroyDevice(attached), GenICam::LogicalErrorException);
    EXPECT_TRUE(camera.IsPylonDeviceAttached());
}

// The detector hands the created device straight to the family camera: a refusal must free it.
TEST_F(TlFactoryTest, AFamilyCameraRefusesADeviceOfTheOtherClassAndFreesItUnderCleanupDelete) {
    IPylonDevice* device = m_factory.CreateFirstDevice(Filter({{"DeviceClass", "Basler1394"}}));
    const std::string text =
        TextRaisedBy<GenICam::LogicalErrorException>([&] { CBaslerGigEInstantCamera camera(device); });
    EXPECT_NE(text.find("Basler1394"), std::string::npos) << text;
    EXPECT_EQ(m_session.TraceLinesOf({"DestroyDevice"}), std::vector<std::string>{"DestroyDevice\t41000002"});

    // Under Cleanup_None the refusal leaves the device alive, so the same pointer can still go to
    // a camera of the right class.
    IPylonDevice* kept = m_factory.CreateFirstDevice(Filter({{"DeviceClass", "BaslerGigE"}}));
    EXPECT_THROW(CBasler1394InstantCamera camera(kept, Cleanup_None), GenICam::LogicalErrorException);
    CBaslerGigEInstantCamera camera(kept);
    EXPECT_EQ(camera.GetDeviceInfo().GetSerialNumber(), "41000001");
}

TEST_F(TlFactoryTest, ACameraGivesUpItsDeviceAsItsCleanupSays) {
    auto camera = std::make_unique<CBaslerGigEInstantCamera>(m_factory.CreateFirstDevice(), Cleanup_None);
    IPylonDevice* device = camera->DetachDevice();
    EXPECT_FALSE(camera->IsPylonDeviceAttached());
    EXPECT_THROW(camera->GetDeviceInfo(), GenICam::LogicalErrorException);
    camera->Attach(device, Cleanup_None);
    camera.reset();
    EXPECT_TRUE(m_session.TraceLinesOf({"DestroyDevice"}).empty());
    m_factory.DestroyDevice(device);
    EXPECT_EQ(m_session.TraceLinesOf({"DestroyDevice"}).size(), 1u);
}

// A camera that outlives the SDK loses its device instead of keeping a dangling one.
TEST_F(TlFactoryTest, TheLastTerminationTakesTheDevicesAwayFromCamerasAndOwners) {
    // This adds a second initialisation to the session's own, so the first PylonTerminate below
    // leaves the devices in place and the second removes them.
    PylonInitialize();
    CBaslerGigEInstantCamera camera(m_factory.CreateFirstDevice());
    camera.Open();
    IPylonDevice* loose = m_factory.CreateFirstDevice(Filter({{"DeviceClass", "Basler1394"}}));
    PylonTerminate();
    EXPECT_TRUE(camera.IsPylonDeviceAttached());

    PylonTerminate();
    EXPECT_FALSE(camera.IsPylonDeviceAttached());
    EXPECT_FALSE(camera.Width.IsValid());
    // The camera's class matches the loose device, so the refusal is not about the class: the
    // device went with the termination.
    CBasler1394InstantCamera late;
    EXPECT_THROW(late.Attach(loose), GenICam::RuntimeException);
    // Restores the initialisation that the session expects to end itself.
    PylonInitialize();
}

}  // namespace
}  // namespace Pylon
