// The boundary between the SDK's client code (the Pylon/GenApi classes, linked into the
// application) and the SDK runtime library (transports, node maps, grab engine, trace),
// which the client loads at the first SDK call. Both sides are built together by one
// compiler; the interface version refuses a mismatched pair. Failures cross the boundary
// as GenICam exceptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <GenApi/Nodes.h>

#include "runtimeinterface/clientcallfaults.h"

namespace OrvSdk {

inline constexpr std::uint32_t kRuntimeInterfaceVersion = 7;
inline constexpr const char* kRuntimeEntrySymbol = "OrvSdkRuntimeEntry";
#if defined(_WIN32)
inline constexpr const char* kRuntimeLibraryName = "OrvCameraSdk.dll";
#else
inline constexpr const char* kRuntimeLibraryName = "libOrvCameraSdk.so";
#endif

// Device information as property name -> value. Known names: "DeviceClass",
// "UserDefinedName", "ModelName", "FriendlyName", "SerialNumber", "FullName".
// A filter matches a device when every property set in it equals the device's.
using DeviceProperties = std::map<std::string, std::string>;

enum class NodeKind { Integer, Float, Boolean, Enumeration, String, Command, Category };

struct EnumEntryInfo {
    std::string symbolic;
    std::int64_t value;  // the camera's integer value of the entry
};

// One feature of a device's node map. A call that does not fit the node's kind raises
// LogicalErrorException; reads of a node that is not readable and writes of one that is not
// writable raise AccessException; verified writes outside the range or off the increment
// raise OutOfRangeException with a text naming the value, the limit and the feature.
class INode {
public:
    virtual const std::string& GetName() const = 0;
    virtual NodeKind GetKind() const = 0;
    virtual GenApi::EAccessMode GetAccessMode() const = 0;
    // Integer and float nodes: the unit the camera gives ("us", "Hz"); empty when none.
    virtual std::string GetUnit() const = 0;

    // Integer nodes; enumeration nodes answer GetInteger/SetInteger with the current entry's
    // camera value (an unknown value raises AccessException "EnumEntry <n> not present").
    virtual std::int64_t GetInteger() = 0;
    virtual void SetInteger(std::int64_t value, bool verify) = 0;
    virtual std::int64_t GetIntegerMin() = 0;
    virtual std::int64_t GetIntegerMax() = 0;
    virtual std::int64_t GetIntegerInc() = 0;

    virtual double GetFloat() = 0;
    virtual void SetFloat(double value, bool verify) = 0;
    virtual double GetFloatMin() = 0;
    virtual double GetFloatMax() = 0;
    virtual bool HasFloatInc() = 0;
    virtual double GetFloatInc() = 0;

    virtual bool GetBoolean() = 0;
    virtual void SetBoolean(bool value, bool verify) = 0;

    // Enumeration nodes: the entries the camera offers, fixed for the device's life.
    virtual const std::vector<EnumEntryInfo>& GetEntries() const = 0;
    virtual GenApi::EAccessMode GetEntryAccessMode(std::size_t index) const = 0;

    // String nodes: a write longer than the maximum length (bytes) raises OutOfRangeException
    // and writes nothing.
    virtual std::string GetString() = 0;
    virtual void SetString(const std::string& value, bool verify) = 0;
    virtual std::int64_t GetStringMaxLength() = 0;

    // Command nodes; a command that is not writable raises AccessException.
    virtual void Execute(bool verify) = 0;

    // Category nodes: the names of the features and categories it groups, in the camera's
    // order, fixed for the device's life.
    virtual const std::vector<std::string>& GetCategoryFeatures() const = 0;

protected:
    ~INode() = default;
};

// The number of buffers in a grab engine's pool.
inline constexpr std::size_t kGrabBufferCount = 10;

// The engine's offer of a delivered image's buffer to a receiver that keeps the image.
class IGrabBufferOwner {
public:
    // During OnImageGrabbed: the buffer becomes the receiver's, to be freed with std::free
    // (so that its release runs no code of the runtime, which may be unloaded by then). The
    // engine neither reuses nor frees it. In its place the engine takes `replacement`, when
    // the receiver offers one: std::free memory of the result's bufferCapacity bytes that a
    // grab engine handed over with that same capacity (its alignment and pages are a pool
    // buffer's); with nullptr it allocates a fresh buffer. Call it once per image.
    virtual void HandOverBuffer(void* replacement) noexcept = 0;

protected:
    ~IGrabBufferOwner() = default;
};

// One image as the grab engine hands it to the client. The buffer and the texts belong to
// the engine and stay valid while OnImageGrabbed runs; the buffer may be taken over through
// bufferOwner.
struct GrabResultData {
    bool succeeded = false;
    void* buffer = nullptr;  // the receiver may work on the image in place
    std::uint64_t imageSize = 0;
    std::uint64_t bufferCapacity = 0;  // the bytes of buffer: the pool's buffer size, at least imageSize
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t offsetX = 0;
    std::uint32_t offsetY = 0;
    std::int64_t pixelFormat = 0;           // the camera's PixelFormat value
    const char* pixelFormatName = "";       // its entry name, e.g. "Mono8"; "" when the camera has none
    std::uint32_t pixelFormatCode = 0;      // its GenICam (PFNC) number, e.g. 0x01080001
    std::uint64_t imageNumber = 0;          // 1 for the first image of a StartGrabbing
    std::uint64_t timeStamp = 0;            // the host's arrival time, nanoseconds, monotonic
    std::uint64_t blockId = 0;              // the camera's number of the frame
    std::uint64_t cameraTimeStamp = 0;      // the camera's clock, in its ticks
    std::uint64_t cameraTickFrequency = 0;  // ticks per second; 0 when the camera does not say
    const char* errorDescription = "";      // the failure text of a failed grab
    std::uint32_t errorCode = 0;
    IGrabBufferOwner* bufferOwner = nullptr;  // valid while OnImageGrabbed runs
};

struct GrabStatistics {
    std::uint64_t delivered = 0;      // images passed to OnImageGrabbed, failed ones included
    std::uint64_t failed = 0;         // of those, failed grabs
    std::uint64_t skipped = 0;        // frames the camera produced that no buffer was free for
    std::uint64_t handlerErrors = 0;  // exceptions that left OnImageGrabbed
};

// Implemented by the client's camera. Called on threads of the runtime: images on the grab
// thread, one at a time and in order; the removal notice once, on a thread of its own.
class IDeviceEvents {
public:
    virtual void OnImageGrabbed(const GrabResultData& result) = 0;
    virtual void OnDeviceRemoved() = 0;

protected:
    ~IDeviceEvents() = default;
};

class IDevice {
public:
    virtual const DeviceProperties& GetProperties() const = 0;
    // nullptr when the device has no feature of that name.
    virtual INode* FindNode(const std::string& name) = 0;
    // The name of every node FindNode finds, categories included, sorted; fixed for the
    // device's life.
    virtual std::vector<std::string> GetFeatureNames() = 0;

    virtual void Open() = 0;
    virtual void Close() = 0;  // stops grabbing first
    virtual bool IsOpen() const = 0;
    virtual bool IsRemoved() const = 0;

    // Where notifications go; nullptr detaches. Returns after any notification to the
    // previous receiver has finished, unless called from inside one.
    virtual void SetEvents(IDeviceEvents* events) = 0;

    // counted == false grabs until StopGrabbing; strategy and loop as the client passes them.
    // StopGrabbing from inside OnImageGrabbed ends grabbing after the handler returns.
    virtual void StartGrabbing(bool counted, std::uint64_t maxImages, int strategy, int loop) = 0;
    virtual void StopGrabbing() = 0;
    virtual bool IsGrabbing() const = 0;
    virtual GrabStatistics GetStatistics() const = 0;

    // The emulation's hook for the calls that run in the client alone; nullptr for a device
    // of a real camera. Lives as long as the device.
    virtual IClientCallFaults* GetClientCallFaults() = 0;

protected:
    ~IDevice() = default;
};

class IRuntime {
public:
    // Counted: the first Initialize reads the configuration (emulation description, trace
    // file); the last Terminate destroys every device and forgets the device state.
    virtual void Initialize() = 0;
    virtual void Terminate() = 0;
    virtual void GetVersion(std::uint32_t& major, std::uint32_t& minor, std::uint32_t& subminor,
                            std::uint32_t& build) = 0;

    // All transports, in the order of the transport table.
    virtual std::vector<DeviceProperties> EnumerateDevices() = 0;
    // The first device that matches the filter; RuntimeException when none does.
    virtual IDevice* CreateDevice(const DeviceProperties& filter) = 0;
    // Stops grabbing, closes and frees the device.
    virtual void DestroyDevice(IDevice* device) = 0;

    // One line of the call trace (fields separated by tabs), written and flushed at once;
    // nothing when the trace is off.
    virtual void Trace(const std::string& line) = 0;

protected:
    ~IRuntime() = default;
};

}  // namespace OrvSdk

// The one symbol the runtime library exports; nullptr for an interface version it lacks. The
// declaration carries the export as the definition does (a redeclaration may not add it).
#if defined(_WIN32)
#define ORV_RUNTIME_ENTRY __declspec(dllexport)
#else
#define ORV_RUNTIME_ENTRY __attribute__((visibility("default")))
#endif
extern "C" ORV_RUNTIME_ENTRY OrvSdk::IRuntime* OrvSdkRuntimeEntry(std::uint32_t interfaceVersion);
