// The SDK operations whose failure an emulation description may configure, with the names the
// description gives them. One list for the description's parser and for the calls that raise
// the faults, so that every name a description may use is raised by the operation it names.
// A fault fires where its operation would act: Open on a closed device, Close on an open one,
// StopGrabbing while grabbing (which then goes on).
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace OrvSdk {

enum class FaultOperation {
    // the runtime
    PylonInitialize,
    EnumerateDevices,
    // a device
    CreateDevice,
    Open,
    Close,
    StartGrabbing,
    StopGrabbing,
    RegisterImageEventHandler,
    RegisterConfiguration,
    DeregisterImageEventHandler,
    DeregisterConfiguration,
    GrabSucceeded,
    GetBuffer,
    GetImageSize,
    GetErrorDescription,
    // a feature of a device, named "<operation>:<feature>"
    GetValue,
    SetValue,
};

enum class FaultScope { Runtime, Device, Feature };

struct FaultOperationInfo {
    FaultOperation operation;
    const char* name;
    FaultScope scope;
};

// In the order of the enumeration.
inline constexpr FaultOperationInfo kFaultOperations[] = {
    {FaultOperation::PylonInitialize, "PylonInitialize", FaultScope::Runtime},
    {FaultOperation::EnumerateDevices, "EnumerateDevices", FaultScope::Runtime},
    {FaultOperation::CreateDevice, "CreateDevice", FaultScope::Device},
    {FaultOperation::Open, "Open", FaultScope::Device},
    {FaultOperation::Close, "Close", FaultScope::Device},
    {FaultOperation::StartGrabbing, "StartGrabbing", FaultScope::Device},
    {FaultOperation::StopGrabbing, "StopGrabbing", FaultScope::Device},
    {FaultOperation::RegisterImageEventHandler, "RegisterImageEventHandler", FaultScope::Device},
    {FaultOperation::RegisterConfiguration, "RegisterConfiguration", FaultScope::Device},
    {FaultOperation::DeregisterImageEventHandler, "DeregisterImageEventHandler", FaultScope::Device},
    {FaultOperation::DeregisterConfiguration, "DeregisterConfiguration", FaultScope::Device},
    {FaultOperation::GrabSucceeded, "GrabSucceeded", FaultScope::Device},
    {FaultOperation::GetBuffer, "GetBuffer", FaultScope::Device},
    {FaultOperation::GetImageSize, "GetImageSize", FaultScope::Device},
    {FaultOperation::GetErrorDescription, "GetErrorDescription", FaultScope::Device},
    {FaultOperation::GetValue, "GetValue", FaultScope::Feature},
    {FaultOperation::SetValue, "SetValue", FaultScope::Feature},
};

namespace Detail {
constexpr bool FaultOperationsInOrder() {
    for (std::size_t index = 0; index < std::size(kFaultOperations); ++index) {
        if (kFaultOperations[index].operation != static_cast<FaultOperation>(index)) return false;
    }
    return true;
}
}  // namespace Detail
static_assert(Detail::FaultOperationsInOrder(), "kFaultOperations must list every operation in enumeration order");
static_assert(std::size(kFaultOperations) == static_cast<std::size_t>(FaultOperation::SetValue) + 1,
              "kFaultOperations must end with the last operation");

constexpr const FaultOperationInfo& InfoOf(FaultOperation operation) {
    return kFaultOperations[static_cast<std::size_t>(operation)];
}

constexpr const char* NameOf(FaultOperation operation) { return InfoOf(operation).name; }

// The separator of the feature forms, "SetValue:GevSCPSPacketSize".
inline constexpr std::string_view kFeatureFaultSeparator = ":";

}  // namespace OrvSdk
