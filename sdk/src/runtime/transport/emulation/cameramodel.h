// How the features of an emulated camera depend on each other: the image area follows the
// sensor and binning, exposure time in raw and absolute units follow each other, the
// resulting frame rate follows exposure and the frame-rate limit, and RemoveLimits widens the
// gain range. Works on any node map; a rule whose features are absent does nothing. The rules
// name the family's features; a camera that offers one under another name (offeredNames) has
// the rule follow that feature.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "runtime/nodemap.h"

namespace OrvSdk::Emulation {

class CameraModel {
public:
    // Takes the nodes' current limits as the camera's own ceilings. offeredNames maps a family
    // feature's name to the name the camera offers it by, where they differ.
    explicit CameraModel(NodeMap& nodes, std::map<std::string, std::string> offeredNames = {});

    // Once, before the camera is used: brings every dependent feature in line with the
    // described ones. A described value that cannot stand raises a RuntimeException whose
    // text starts with errorContext and names the feature.
    void Settle(const std::set<std::string>& describedValues, const std::string& errorContext);

    // After a write stored to `node`; the caller holds the map's lock.
    void OnWritten(const Node& node);

    // The node the camera offers for the family's feature `familyName`, or nullptr.
    Node* Find(const char* familyName) const;
    // The name the camera offers the family's feature by.
    std::string Offered(const std::string& familyName) const;

private:
    struct Region;
    struct Axis;

    void Refresh();
    void ApplyAxis(const Axis& axis);
    void ApplyRegion(const Region& region, std::int64_t extent);
    void ExposureFromAbsolute();
    void ExposureFromRaw();
    void ApplyFrameRate();
    void ApplyGainLimits();
    std::string SelectedParameter() const;
    // The family's name of the feature the camera offers as offeredName.
    std::string FamilyName(const std::string& offeredName) const;

    NodeMap& m_nodes;
    std::map<std::string, std::string> m_offeredNames;
    std::map<std::string, IntegerState> m_ceilings;  // the integer features' own limits, by family name
    std::map<std::string, bool> m_limitsRemoved;     // RemoveLimits per ParameterSelector entry
};

}  // namespace OrvSdk::Emulation
