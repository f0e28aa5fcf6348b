// Binding a camera family's feature members to a device's nodes by the members' names.
#pragma once

#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk::Client {

inline INode* FindNode(IDevice* device, const char* name) { return device ? device->FindNode(name) : nullptr; }

}  // namespace OrvSdk::Client

// For a feature list: binds the member named like the feature, or unbinds it (null device).
#define ORV_PYLON_BIND_FEATURE(Kind, Name) Name.Bind(::OrvSdk::Client::FindNode(device, #Name), #Name);
