// The description last read from a file, kept for the next initialisation: parsing is what an
// initialisation costs (milliseconds for a hundred devices), reading the file is not.
#pragma once

#include <memory>
#include <string>

#include "runtime/transport/emulation/description.h"

namespace OrvSdk::Emulation {

class DescriptionCache {
public:
    // The file's description: the kept one while the path and the bytes are those it was
    // parsed from, else parsed anew (and kept when valid). The bytes decide, not the file's
    // identity and times: a rewrite of the same size within the file system's timestamp
    // granularity, or a new file that reuses the inode of a deleted one, keeps both.
    std::shared_ptr<const Description> Read(const std::string& path);

private:
    std::string m_path;
    std::string m_text;
    std::shared_ptr<const Description> m_description;  // null until a description is valid
};

}  // namespace OrvSdk::Emulation
