// The description as text: one feature node over value and limit registers per feature, the
// standard GigE Vision nodes after them, a root category that lists every feature and the
// device's own categories.
#include "server/genicamdescription.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>

#include "server/memorymap.h"

namespace OrvSdk::Server {

namespace {

using namespace MemoryMap;

// The node that makes an unavailable feature or entry so for a client.
constexpr const char* kNotAvailable = "ServedCameraNotAvailable";

// Makes text fit for element content and for attributes in double quotes. Going character by
// character keeps an ampersand it has just produced from being escaped again: a<b becomes a&lt;b.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char character : text) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

std::string Hex(std::uint64_t value) {
    // The longest result is 0x, sixteen digits and the terminator, 19 characters.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// An unavailable feature also gets RW here; its pIsAvailable reference is what withholds it from
// the client.
const char* AccessText(GenApi::EAccessMode access) {
    switch (access) {
    case GenApi::RO:
        return "RO";
    case GenApi::WO:
        return "WO";
    default:
        return "RW";
    }
}

// Collects the nodes apart from the document's head, because the root category stands before them
// in the text but lists names that are known only once they have been written.
class Writer {
public:
    // The length is in bytes. The extra text must be finished XML: it goes in unescaped, ahead of
    // the Endianess element.
    void Register(const char* element, const std::string& name, std::uint64_t address, int length, const char* access,
                  const std::string& extra = {}) {
        m_text << "  <" << element << " Name=\"" << Escaped(name) << "\">\n"
               << "    <Address>" << Hex(address) << "</Address>\n    <Length>" << length << "</Length>\n"
               << "    <AccessMode>" << access << "</AccessMode>\n    <pPort>Device</pPort>\n"
               << extra << "    <Endianess>BigEndian</Endianess>\n  </" << element << ">\n";
    }
    void IntegerRegister(const std::string& name, std::uint64_t address, int length, const char* access,
                         bool isSigned = false) {
        Register("IntReg", name, address, length, access,
                 std::string("    <Sign>") + (isSigned ? "Signed" : "Unsigned") + "</Sign>\n");
    }
    // Bits are counted from the most significant one, as usual for big-endian registers, so bits
    // 16 to 31 are the low half of the word. In 0x40000578 they give 0x0578, a packet size of
    // 1400, while bit 1 is the separate do-not-fragment flag.
    void Masked(const std::string& name, std::uint32_t address, int msb, int lsb) {
        Register("MaskedIntReg", name, address, 4, "RW",
                 "    <LSB>" + std::to_string(lsb) + "</LSB>\n    <MSB>" + std::to_string(msb) +
                     "</MSB>\n    <Sign>Unsigned</Sign>\n");
    }
    void String(const std::string& name, std::uint32_t address, int length, const char* access) {
        Register("StringReg", name, address, length, access);
    }
    // A command node needs a register node to write to, hence the pair. Two commands may share an
    // address and differ only in the value written, as the time stamp's latch and reset do. The
    // name is not escaped, so it has to be plain text.
    void Command(const std::string& name, std::uint32_t address, std::uint32_t value) {
        IntegerRegister(name + "Register", address, 4, "WO");
        m_text << "  <Command Name=\"" << name << "\">\n    <pValue>" << name << "Register</pValue>\n"
               << "    <CommandValue>" << value << "</CommandValue>\n  </Command>\n";
    }
    std::ostringstream& Text() { return m_text; }

private:
    std::ostringstream m_text;
};

// The feature's value register, unless the feature is a stream channel register of the
// bootstrap block.
std::string ValueRegister(Writer& writer, const FeatureBlock& block, const std::string& name) {
    std::string value = name + "_Value";
    // Only the value moves to the bootstrap word. LimitRegisters still points the limits at the
    // feature's own block.
    if (name == "GevSCPSPacketSize") {
        writer.Masked(value, kStreamChannelPacketSize, 16, 31);
        return value;
    }
    if (name == "GevSCPD") {
        writer.IntegerRegister(value, kStreamChannelPacketDelay, 4, AccessText(block.node->GetAccessMode()));
        return value;
    }
    // A command is write-only whatever mode its node reports, since its register has no state to
    // read back.
    const char* access = block.node->GetKind() == NodeKind::Command ? "WO" : AccessText(block.node->GetAccessMode());
    if (block.node->GetKind() == NodeKind::Float) {
        writer.Register("FloatReg", value, block.address, 8, access);
    } else {
        // Integers, booleans, enumerations and commands all use the signed 8-byte form, matching
        // how FeatureRegisters encodes them.
        writer.IntegerRegister(value, block.address, 8, access, true);
    }
    return value;
}

// Writes the feature's limit registers; returns the references its node names them by.
std::string LimitRegisters(Writer& writer, const FeatureBlock& block, const std::string& name, bool isFloat,
                           bool increment) {
    const char* suffixes[] = {"_Min", "_Max", "_Inc"};
    const char* references[] = {"pMin", "pMax", "pInc"};
    std::string referenceText;
    // The value register sits at offset 0, so the limits start one register later: minimum at 8,
    // maximum at 16, increment at 24. This order has to stay in step with the Register enum that
    // FeatureRegisters decodes by.
    for (std::uint32_t index = 0; index < (increment ? 3U : 2U); ++index) {
        const std::string limit = name + suffixes[index];
        const std::uint32_t address = block.address + kFeatureRegisterSize * (index + 1);
        if (isFloat) {
            writer.Register("FloatReg", limit, address, 8, "RO");
        } else {
            writer.IntegerRegister(limit, address, 8, "RO", true);
        }
        // Returned rather than written, because the references belong inside the feature's
        // element, which the caller has not opened yet.
        referenceText += std::string("    <") + references[index] + ">" + limit + "</" + references[index] + ">\n";
    }
    return referenceText;
}

// Writes a feature as sibling nodes: first the registers, then the node that refers to them.
// Registers cannot be nested in the feature's element, so everything that writes one has to run
// before head opens it. Access modes are read once, here, so the text shows the availability at
// the time of generation.
void Feature(Writer& writer, const FeatureBlock& block, const FeatureTraits& traits) {
    INode& node = *block.node;
    const std::string name = Escaped(node.GetName());
    const GenApi::EAccessMode access = node.GetAccessMode();
    const std::string value = ValueRegister(writer, block, name);
    std::ostringstream& text = writer.Text();
    const auto head = [&](const char* element) {
        text << "  <" << element << " Name=\"" << name << "\">\n";
        // The reference leads to a node that is constantly 0, which a client evaluates as not
        // available.
        if (access == GenApi::NA) text << "    <pIsAvailable>" << kNotAvailable << "</pIsAvailable>\n";
        // The set holds names as the node gives them, so the lookup uses the unescaped name.
        if (traits.lockedWhileAcquiring.count(node.GetName()) != 0)
            text << "    <pIsLocked>TLParamsLocked</pIsLocked>\n";
    };
    // After the limits, where the schema places it.
    const auto unit = [&]() {
        const std::string unitName = node.GetUnit();
        if (!unitName.empty()) text << "    <Unit>" << Escaped(unitName) << "</Unit>\n";
    };
    switch (node.GetKind()) {
    case NodeKind::Integer: {
        // Has to come before head: it writes whole register nodes into the same stream and would
        // otherwise put them inside the Integer element.
        const std::string limits = LimitRegisters(writer, block, name, false, true);
        head("Integer");
        text << "    <pValue>" << value << "</pValue>\n" << limits;
        unit();
        text << "  </Integer>\n";
        break;
    }
    case NodeKind::Float: {
        // Without an increment neither its register nor the pInc reference is written.
        const std::string limits = LimitRegisters(writer, block, name, true, node.HasFloatInc());
        head("Float");
        text << "    <pValue>" << value << "</pValue>\n" << limits;
        unit();
        text << "  </Float>\n";
        break;
    }
    case NodeKind::Boolean:
        head("Boolean");
        // The on and off values are the 1 and 0 that FeatureRegisters returns for a boolean.
        text << "    <pValue>" << value << "</pValue>\n    <OnValue>1</OnValue>\n    <OffValue>0</OffValue>\n"
             << "  </Boolean>\n";
        break;
    case NodeKind::Enumeration: {
        head("Enumeration");
        const std::vector<EnumEntryInfo>& entries = node.GetEntries();
        for (std::size_t index = 0; index < entries.size(); ++index) {
            const GenApi::EAccessMode entryAccess = node.GetEntryAccessMode(index);
            // An entry that is not implemented is left out altogether, while one that is merely
            // unavailable stays listed and is marked below.
            if (entryAccess == GenApi::NI) continue;
            text << "    <EnumEntry Name=\"" << Escaped(entries[index].symbolic) << "\">\n";
            if (entryAccess == GenApi::NA) text << "      <pIsAvailable>" << kNotAvailable << "</pIsAvailable>\n";
            text << "      <Value>" << entries[index].value << "</Value>\n    </EnumEntry>\n";
        }
        text << "    <pValue>" << value << "</pValue>\n  </Enumeration>\n";
        break;
    }
    case NodeKind::Command:
        head("Command");
        // Writing any value but 0 executes the node; 1 is the one announced to clients.
        text << "    <pValue>" << value << "</pValue>\n    <CommandValue>1</CommandValue>\n  </Command>\n";
        break;
    case NodeKind::String:
    case NodeKind::Category:
        // Never in a block (FeatureRegisters).
        break;
    }
}

}  // namespace

// The features that shape the image layout are the ones a client must not change during
// acquisition.
FeatureTraits TraitsOf(const Emulation::EmulatedDevice& device) {
    FeatureTraits traits;
    const std::vector<std::string> locked = device.LayoutFeatureNames();
    traits.lockedWhileAcquiring.insert(locked.begin(), locked.end());
    return traits;
}

std::string GenerateDescription(const FeatureRegisters& features, const DeviceProperties& properties,
                                const FeatureTraits& traits) {
    // A missing property gives an empty string, so the callers need no check of their own.
    const auto property = [&properties](const char* name) {
        const auto found = properties.find(name);
        return found == properties.end() ? std::string() : found->second;
    };
    Writer writer;
    // Holds every feature name the description defines, unescaped. It keeps the standard nodes
    // from repeating a name, fills the root category in sorted order, and filters the device's
    // categories further down.
    std::set<std::string> names;
    for (const FeatureBlock& block : features.Blocks()) {
        // Features that are not implemented stay out of names too, so no category refers to them.
        if (block.node->GetAccessMode() == GenApi::NI) continue;
        Feature(writer, block, traits);
        names.insert(block.node->GetName());
    }
    // What every GigE Vision camera has, unless the node map has a feature of that name.
    const auto offer = [&names](const char* name) { return names.insert(name).second; };
    // The insertion is the test: it fails for a name the node map already supplied, and otherwise
    // records the new name for the root category in the same step.
    if (offer("DeviceVendorName")) writer.String("DeviceVendorName", kManufacturerName, 32, "RO");
    if (offer("DeviceModelName")) writer.String("DeviceModelName", kModelName, 32, "RO");
    if (offer("DeviceVersion")) writer.String("DeviceVersion", kDeviceVersion, 32, "RO");
    if (offer("DeviceID")) writer.String("DeviceID", kSerialNumber, 16, "RO");
    if (offer("DeviceUserID")) writer.String("DeviceUserID", kUserDefinedName, kUserDefinedNameSize, "RW");
    if (offer("AcquisitionStart")) writer.Command("AcquisitionStart", kAcquisitionStart, 1);
    if (offer("AcquisitionStop")) writer.Command("AcquisitionStop", kAcquisitionStop, 1);
    // The pIsLocked references written by Feature point to this name, whether the node comes from
    // the node map or from here. The Integer around the register limits it to 0 and 1.
    if (offer("TLParamsLocked")) {
        writer.IntegerRegister("TLParamsLockedRegister", kTransportLocked, 4, "RW");
        writer.Text() << "  <Integer Name=\"TLParamsLocked\">\n    <pValue>TLParamsLockedRegister</pValue>\n"
                      << "    <Min>0</Min>\n    <Max>1</Max>\n  </Integer>\n";
    }
    // The register node is itself the feature here; no Integer is wrapped around it, as it needs
    // no limits.
    if (offer("PayloadSize")) writer.IntegerRegister("PayloadSize", kPayloadSize, 4, "RO");
    // The wrapping Integer carries the limits that a masked register alone would not state: 576 to
    // 9000 in steps of 4, so 1500 is allowed and 1502 is not.
    if (offer("GevSCPSPacketSize")) {
        writer.Masked("GevSCPSPacketSizeRegister", kStreamChannelPacketSize, 16, 31);
        writer.Text() << "  <Integer Name=\"GevSCPSPacketSize\">\n    <pValue>GevSCPSPacketSizeRegister</pValue>\n"
                      << "    <Min>576</Min>\n    <Max>9000</Max>\n    <Inc>4</Inc>\n  </Integer>\n";
    }
    // Bits 0 and 1 are the top two bits of the word whose low half is the packet size, so three
    // features share one register.
    if (offer("GevSCPSFireTestPacket")) writer.Masked("GevSCPSFireTestPacket", kStreamChannelPacketSize, 0, 0);
    if (offer("GevSCPSDoNotFragment")) writer.Masked("GevSCPSDoNotFragment", kStreamChannelPacketSize, 1, 1);
    if (offer("GevHeartbeatTimeout")) writer.IntegerRegister("GevHeartbeatTimeout", kHeartbeatTimeout, 4, "RW");
    // One 8-byte register starting at the high word spans both 32-bit halves, which big-endian
    // order joins into a single number.
    if (offer("GevTimestampTickFrequency"))
        writer.IntegerRegister("GevTimestampTickFrequency", kTickFrequencyHigh, 8, "RO");
    if (offer("GevTimestampControlLatch"))
        writer.Command("GevTimestampControlLatch", kTimestampControl, kTimestampLatch);
    if (offer("GevTimestampControlReset"))
        writer.Command("GevTimestampControlReset", kTimestampControl, kTimestampReset);
    if (offer("GevTimestampValue")) writer.IntegerRegister("GevTimestampValue", kTimestampValueHigh, 8, "RO");

    std::ostringstream document;
    document << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             << "<RegisterDescription ModelName=\"" << Escaped(property("ModelName")) << "\" VendorName=\""
             << Escaped(property("VendorName").empty() ? "Orvane" : property("VendorName"))
             << "\" StandardNameSpace=\"None\" SchemaMajorVersion=\"1\" SchemaMinorVersion=\"1\""
             << " SchemaSubMinorVersion=\"0\" MajorVersion=\"1\" MinorVersion=\"0\" SubMinorVersion=\"0\""
             << " ProductGuid=\"0\" VersionGuid=\"0\" xmlns=\"http://www.genicam.org/GenApi/Version_1_1\""
             << " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
             << " xsi:schemaLocation=\"http://www.genicam.org/GenApi/Version_1_1 GenApiSchema_Version_1_1.xsd\">\n"
             << "  <Category Name=\"Root\">\n";
    // Names are escaped only on output, so that the set can be compared with the names the nodes
    // report.
    for (const std::string& name : names) document << "    <pFeature>" << Escaped(name) << "</pFeature>\n";
    for (const INode* category : features.Categories()) {
        // The device's own root is merged into this one; a second node called Root would clash
        // with it.
        if (category->GetName() != "Root")
            document << "    <pFeature>" << Escaped(category->GetName()) << "</pFeature>\n";
    }
    document << "  </Category>\n";
    // The device's own grouping, of the features the description has (Root lists them all).
    for (const INode* category : features.Categories()) {
        if (category->GetName() == "Root") continue;
        document << "  <Category Name=\"" << Escaped(category->GetName()) << "\">\n";
        for (const std::string& feature : category->GetCategoryFeatures()) {
            // A category may list features that were left out above, and a reference to a node
            // that does not exist would make the description invalid.
            if (names.count(feature) != 0) document << "    <pFeature>" << Escaped(feature) << "</pFeature>\n";
        }
        document << "  </Category>\n";
    }
    // Closes with the two nodes that the others refer to by name: the constant 0 behind
    // pIsAvailable, and the port through which every register is reached.
    document << writer.Text().str() << "  <Integer Name=\"" << kNotAvailable << "\">\n    <Value>0</Value>\n"
             << "  </Integer>\n  <Port Name=\"Device\"/>\n</RegisterDescription>\n";
    return document.str();
}

}  // namespace OrvSdk::Server
