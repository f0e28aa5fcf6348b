// What the tool says about where it looked for cameras: the check of --gige before anything
// is asked, and the hint when no camera was found.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace OrvCam {

// --gige: "off", "all", or a comma-separated list of interfaces that exist on this machine
// and IPv4 addresses. A typing error is a usage error naming the entry, where it would
// otherwise look nowhere and find nothing.
CLI::Validator GigEScopeValidator();

// Why nothing was found and what to do, from the scope and emulation this run uses: discovery
// off (and how to turn it on), or where it looked; and --emulate where no emulation is on.
std::string NoCameraHint();

}  // namespace OrvCam
