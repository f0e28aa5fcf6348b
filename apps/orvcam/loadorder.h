// The order in which a settings file is written back: features that bound or govern others
// first, so that no write is refused for a limit that a later write would lift.
#pragma once

#include <vector>

#include "featuretable.h"

namespace OrvCam {

struct LoadStep {
    const Setting* setting;
    // Lower the feature to its minimum rather than write its value: an offset makes room for a
    // larger size before its own value follows the size.
    bool toMinimum;
};

// The steps for the settings: the order table's features first, in its order, then any other
// feature in the order given. Every setting gets exactly one value step.
std::vector<LoadStep> PlanLoad(const std::vector<Setting>& settings);

}  // namespace OrvCam
