// The features of the served camera's node map as registers: each feature a block of its own
// (memorymap.h), whose reads and writes go to the node, so that the camera's own checks,
// dependencies and faults answer a client on the wire as they answer an application in-process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/transport.h"

namespace OrvSdk::Server {

struct FeatureBlock {
    INode* node = nullptr;
    std::uint32_t address = 0;  // of its value register
};

class FeatureRegisters {
public:
    // One block per node of `names` that the device has, in that order; strings are served
    // from the bootstrap block where a camera has them (the user-defined name, the model).
    FeatureRegisters(ITransportDevice& device, const std::vector<std::string>& names);

    const std::vector<FeatureBlock>& Blocks() const { return m_blocks; }
    // The device's categories (no registers: the description's own structure).
    const std::vector<INode*>& Categories() const { return m_categories; }
    // The node of a feature, or nullptr.
    INode* Find(const std::string& name) const;
    bool Contains(std::uint32_t address, std::size_t count) const;

    // GVCP statuses; the address range lies within the blocks (Contains).
    std::uint16_t Read(std::uint32_t address, std::uint8_t* data, std::size_t count) const;
    // A write covers one value register whole.
    std::uint16_t Write(std::uint32_t address, const std::uint8_t* data, std::size_t count) const;

private:
    std::vector<FeatureBlock> m_blocks;
    std::vector<INode*> m_categories;
};

// The status a camera answers with when the node map refuses a call with this exception.
std::uint16_t StatusOfCurrentException();

}  // namespace OrvSdk::Server
