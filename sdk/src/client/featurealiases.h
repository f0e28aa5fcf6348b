// The standard feature names that stand in for a bound feature which the camera lacks.
#pragma once

namespace OrvSdk::Client {

// A feature the families bind (bound) and its name under the GenICam Standard Features Naming
// Convention (standard), where both mean the same, in the same type and the same unit.
struct FeatureAlias {
    const char* bound;
    const char* standard;
};

// The standard name for a bound feature's name; null where there is none. Features whose
// standard counterpart differs in meaning, type or unit (GainRaw in raw steps against Gain in
// dB, ExposureTimeRaw, BlackLevelRaw) have none: a camera without the bound name shows the
// feature as not implemented rather than read in another unit.
const char* StandardNameOf(const char* bound);

}  // namespace OrvSdk::Client
