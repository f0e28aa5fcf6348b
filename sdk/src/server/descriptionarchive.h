// A GenICam description as a camera may offer it zipped: a zip archive of one deflated file.
#pragma once

#include <string>

namespace OrvSdk::Server {

// Raises a RuntimeException when zlib refuses.
std::string ZipDescription(const std::string& fileName, const std::string& document);

}  // namespace OrvSdk::Server
