// Test support for the runtime tests: the process's runtime from its exported entry, an
// initialisation that ends with the test, and devices and nodes by name.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <GenICam/GenericException.h>

#include "runtimeinterface/runtimeinterface.h"
#include "support/cameraemulation.h"
#include "support/fixtures.h"
#include "support/raisedexception.h"

namespace OrvSdkTest {

using OrvTest::CameraEmulation;
using OrvTest::FixturePath;
using OrvTest::TextRaisedBy;
using OrvTest::TraceLine;

inline OrvSdk::IRuntime& TheRuntime() { return *OrvSdkRuntimeEntry(OrvSdk::kRuntimeInterfaceVersion); }

// Initialises the runtime for the scope.
class Initialized {
public:
    Initialized() { TheRuntime().Initialize(); }
    ~Initialized() { TheRuntime().Terminate(); }
    Initialized(const Initialized&) = delete;
    Initialized& operator=(const Initialized&) = delete;
};

inline OrvSdk::IDevice& CreateBySerial(const std::string& serialNumber) {
    return *TheRuntime().CreateDevice({{"SerialNumber", serialNumber}});
}

inline OrvSdk::INode& NodeOf(OrvSdk::IDevice& device, const std::string& name) {
    OrvSdk::INode* node = device.FindNode(name);
    if (node == nullptr) throw std::runtime_error("no node " + name);
    return *node;
}

}  // namespace OrvSdkTest
