// Feature blocks: 8-byte big-endian registers, integers signed, floats as IEEE doubles.
#include "server/featureregisters.h"

#include <algorithm>
#include <cstring>

#include <GenICam/GenericException.h>

#include "server/gvcppacket.h"
#include "server/memorymap.h"

namespace OrvSdk::Server {

namespace {

using namespace MemoryMap;

// Maps a range of addresses onto a device's nodes, each owning one block with its value, minimum,
// maximum and increment registers in the order numbered here. The constructor lays the blocks end
// to end, so an address leads back to its block and register by division, without a search. Reads
// and writes call the node each time and no value is cached. A range must have passed Contains
// before Read or Write, which index the blocks unchecked. GenICam exceptions from a node turn into
// GVCP statuses.
enum class Register { Value = 0, Min = 1, Max = 2, Inc = 3 };

// Fills from the last byte backwards: 0x0102 leaves 1 in data[6], 2 in data[7] and zeros before
// them.
void PutBigEndian64(std::uint8_t* data, std::uint64_t value) {
    for (int index = 7; index >= 0; --index) {
        data[index] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

std::uint64_t GetBigEndian64(const std::uint8_t* data) {
    std::uint64_t value = 0;
    for (int index = 0; index < 8; ++index) value = (value << 8) | data[index];
    return value;
}

// Copies the bit pattern rather than converting the number: 1.0 becomes 0x3FF0000000000000.
std::uint64_t FloatBits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double BitsFloat(std::uint64_t bits) {
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Negative numbers travel as two's complement, so -1 is eight bytes of 0xFF.
std::uint64_t IntegerBits(std::int64_t value) { return static_cast<std::uint64_t>(value); }

// A register the feature's kind does not have reads 0.
std::uint64_t ReadRegister(INode& node, Register which) {
    switch (node.GetKind()) {
    case NodeKind::Integer:
        switch (which) {
        case Register::Value:
            return IntegerBits(node.GetInteger());
        case Register::Min:
            return IntegerBits(node.GetIntegerMin());
        case Register::Max:
            return IntegerBits(node.GetIntegerMax());
        case Register::Inc:
            return IntegerBits(node.GetIntegerInc());
        }
        break;
    case NodeKind::Float:
        switch (which) {
        case Register::Value:
            return FloatBits(node.GetFloat());
        case Register::Min:
            return FloatBits(node.GetFloatMin());
        case Register::Max:
            return FloatBits(node.GetFloatMax());
        case Register::Inc:
            return node.HasFloatInc() ? FloatBits(node.GetFloatInc()) : 0;
        }
        break;
    case NodeKind::Boolean:
        // The node is asked only for the value register; the limit registers read 0 without
        // touching it.
        return which == Register::Value && node.GetBoolean() ? 1 : 0;
    case NodeKind::Enumeration:
        return which == Register::Value ? IntegerBits(node.GetInteger()) : 0;
    case NodeKind::Command:
        // A command's register is written only; it reads as done.
    case NodeKind::String:
    case NodeKind::Category:
        // Never in a block (FeatureRegisters).
        break;
    }
    return 0;
}

void WriteValue(INode& node, std::uint64_t bits) {
    switch (node.GetKind()) {
    case NodeKind::Integer:
    case NodeKind::Enumeration:
        node.SetInteger(static_cast<std::int64_t>(bits), true);
        break;
    case NodeKind::Float:
        node.SetFloat(BitsFloat(bits), true);
        break;
    case NodeKind::Boolean:
        node.SetBoolean(bits != 0, true);
        break;
    case NodeKind::Command:
        // Writing 0 to a command does nothing and still counts as a success.
        if (bits != 0) node.Execute(true);
        break;
    case NodeKind::String:
    case NodeKind::Category:
        // Never in a block (FeatureRegisters).
        break;
    }
}

}  // namespace

// Call it only from inside a catch block: the bare throw rethrows the exception being handled and
// ends the program if there is none. The base class is caught last, or it would hide the two
// specific statuses. An exception outside GenICam's hierarchy passes through to the caller.
std::uint16_t StatusOfCurrentException() {
    try {
        throw;
    } catch (const GenICam::AccessException&) {
        return GvcpStatus::kWriteProtect;
    } catch (const GenICam::OutOfRangeException&) {
        return GvcpStatus::kInvalidParameter;
    } catch (const GenICam::GenericException&) {
        return GvcpStatus::kError;
    }
}

// Names that are skipped take no address, so blocks have no gaps: for A, a missing name and B,
// block B starts one block size after A. A feature's address therefore depends on the order of the
// names and on which nodes the device has.
FeatureRegisters::FeatureRegisters(ITransportDevice& device, const std::vector<std::string>& names) {
    std::uint32_t address = kFeatures;
    for (const std::string& name : names) {
        INode* node = device.FindNode(name);
        if (node == nullptr || node->GetKind() == NodeKind::String) continue;
        if (node->GetKind() == NodeKind::Category) {
            m_categories.push_back(node);
            continue;
        }
        m_blocks.push_back({node, address});
        address += kFeatureBlockSize;
    }
}

INode* FeatureRegisters::Find(const std::string& name) const {
    for (const FeatureBlock& block : m_blocks) {
        if (block.node->GetName() == name) return block.node;
    }
    return nullptr;
}

bool FeatureRegisters::Contains(std::uint32_t address, std::size_t count) const {
    // The sums are 64 bits wide, so an address near 0xFFFFFFFF plus its count cannot wrap round
    // into the range.
    const std::uint64_t end = kFeatures + std::uint64_t{kFeatureBlockSize} * m_blocks.size();
    return address >= kFeatures && address + std::uint64_t{count} <= end;
}

std::uint16_t FeatureRegisters::Read(std::uint32_t address, std::uint8_t* data, std::size_t count) const {
    // Register by register; a read need not start or end on a register's edge.
    std::uint8_t bytes[kFeatureRegisterSize];
    std::size_t done = 0;
    while (done < count) {
        // Six bytes read from offset 6 of a block take two passes: the first skips 6 bytes of the
        // value register and takes 2, the second takes 4 from the start of the minimum.
        const std::uint32_t offset = address + static_cast<std::uint32_t>(done) - kFeatures;
        const FeatureBlock& block = m_blocks[offset / kFeatureBlockSize];
        const std::uint32_t within = offset % kFeatureBlockSize;
        try {
            PutBigEndian64(bytes, ReadRegister(*block.node, static_cast<Register>(within / kFeatureRegisterSize)));
        } catch (const GenICam::GenericException&) {
            // Bytes of earlier registers are already in data by now, so its contents count only on
            // success.
            return StatusOfCurrentException();
        }
        const std::size_t skip = within % kFeatureRegisterSize;
        const std::size_t take = std::min(count - done, kFeatureRegisterSize - skip);
        std::memcpy(data + done, bytes + skip, take);
        done += take;
    }
    return GvcpStatus::kSuccess;
}

std::uint16_t FeatureRegisters::Write(std::uint32_t address, const std::uint8_t* data, std::size_t count) const {
    const std::uint32_t offset = address - kFeatures;
    // A node is set by a single call with a whole value, so partial, unaligned or longer writes
    // are refused before the node is touched.
    if (count != kFeatureRegisterSize || offset % kFeatureRegisterSize != 0) return GvcpStatus::kInvalidAddress;
    // The limits are the camera's to set.
    if (offset % kFeatureBlockSize != 0) return GvcpStatus::kWriteProtect;
    try {
        WriteValue(*m_blocks[offset / kFeatureBlockSize].node, GetBigEndian64(data));
    } catch (const GenICam::GenericException&) {
        return StatusOfCurrentException();
    }
    return GvcpStatus::kSuccess;
}

}  // namespace OrvSdk::Server
