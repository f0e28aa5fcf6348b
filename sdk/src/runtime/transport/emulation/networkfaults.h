// The network faults a description scripts for a device served on the wire: what its link
// loses, reorders and doubles, and how its control channel misbehaves. The in-process
// emulation has no wire and ignores them.
#pragma once

#include <cstdint>

namespace OrvSdk::Emulation {

struct NetworkFaults {
    std::uint64_t seed = 1;  // the same seed, the same packets lost, reordered and doubled
    double lossRatio = 0;    // of the stream packets sent the first time
    // Every `burstEvery` stream packets, `burstLength` in a row are lost; 0: no bursts.
    std::uint64_t burstEvery = 0;
    std::uint64_t burstLength = 0;
    double reorderRatio = 0;    // packets sent after the one that follows them
    double duplicateRatio = 0;  // packets sent twice
    bool refuseResends = false;
    std::uint64_t resendDelayMilliseconds = 0;
    // Writes answered that late, announced by a pending acknowledge; 0: at once.
    std::uint64_t acknowledgeDelayMilliseconds = 0;
    // 0 for each: never.
    std::uint64_t heartbeatStopsAfterFrames = 0;
    std::uint64_t goneAfterFrames = 0;
    std::uint64_t restartAfterMilliseconds = 0;
};

}  // namespace OrvSdk::Emulation
