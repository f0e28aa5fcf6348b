// The runtime-interface benchmarks' receiver: feeds each succeeded image to the counter.
#pragma once

#include "grabmeasurement.h"
#include "runtimeinterface/runtimeinterface.h"

namespace OrvBench {

class CountingReceiver final : public OrvSdk::IDeviceEvents {
public:
    void OnImageGrabbed(const OrvSdk::GrabResultData& result) override {
        if (result.succeeded) m_counter.Count(result.buffer, result.imageSize);
    }
    void OnDeviceRemoved() override {}
    ImageCounter& Counter() { return m_counter; }

private:
    ImageCounter m_counter;
};

}  // namespace OrvBench
