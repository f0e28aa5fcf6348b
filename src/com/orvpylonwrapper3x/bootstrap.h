// The load-time environment set-up: before any camera code runs, the process's search path
// and GenICam variables are prepared so that the lazily loaded SDK runtime is found. Each step
// leaves a marker variable behind and does nothing while its marker is set. Nothing here fails
// the load; problems go only to the load-time trace.
#pragma once

#include <string>

namespace Orvane::Bootstrap {

// Puts root + suffix in front of PATH; false (PATH unchanged) when the result would not fit
// the platform's environment limit.
bool PrependToPath(const std::string& root, const std::string& suffix);

// Sets GENICAM_ROOT_V2_3 and GENICAM_CACHE_V2_3 and puts the GenICam library folder in front
// of PATH; true when all three settings succeeded.
bool SetupGenICamEnvironment(const std::string& root);

class GenICamBootstrap {
public:
    GenICamBootstrap() noexcept;
};

class PylonBootstrap {
public:
    PylonBootstrap() noexcept;
};

}  // namespace Orvane::Bootstrap
