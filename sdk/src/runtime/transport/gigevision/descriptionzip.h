// A zipped GenICam description unpacked by us, checked throughout: whatever the archive
// claims, nothing is read outside the bytes the device gave and nothing larger than the
// description bound is made.
#pragma once

#include <string>
#include <string_view>

namespace OrvSdk::GigEVision {

// The archive's first entry (the one GenICam readers take), stored or deflated, its size and
// CRC-32 as its directory states them; every entry of the directory lies within the bytes and
// within the bound. Raises a RuntimeException "its zipped description ..." that says what is
// wrong.
std::string UnzipDescription(std::string_view archive);

}  // namespace OrvSdk::GigEVision
