// A device's GenICam description as we read and check it before Aravis is given the device:
// Aravis 0.8's own reader trusts the sizes of the URL and of a zip archive, follows File: URLs
// and evaluates cyclic nodes until its stack overflows, so nothing unchecked may reach it.
#pragma once

#include <string>
#include <string_view>

#include "runtime/transport/gigevision/descriptionurl.h"
#include "runtime/transport/gigevision/gvcpchannel.h"

namespace OrvSdk::GigEVision {

// The plain description from the bytes read at the location (zipped or not, as its file name
// says), checked (descriptiongraph.h). Raises a RuntimeException "its description ..." that
// says what is wrong.
std::string CheckedPlainDescription(const DescriptionLocation& location, std::string_view bytes);

// The first URL register and the description it names, read through the channel and checked.
std::string ReadCheckedDescription(GvcpChannel& channel);

}  // namespace OrvSdk::GigEVision
