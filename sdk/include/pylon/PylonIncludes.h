// Everything of the SDK's API in one include.
#pragma once

#include <GenApi/FeatureRefs.h>
#include <GenApi/INodeMap.h>
#include <GenApi/Nodes.h>
#include <GenICam/GCString.h>
#include <GenICam/GenericException.h>
#include <pylon/Basler1394InstantCamera.h>
#include <pylon/BaslerGigEInstantCamera.h>
#include <pylon/ConfigurationEventHandler.h>
#include <pylon/DeviceInfo.h>
#include <pylon/GrabResultPtr.h>
#include <pylon/ImageEventHandler.h>
#include <pylon/InstantCamera.h>
#include <pylon/PylonBase.h>
#include <pylon/PylonDevice.h>
#include <pylon/RuntimeLoadError.h>
#include <pylon/TlFactory.h>
