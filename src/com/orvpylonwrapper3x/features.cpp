// The features by name: the SDK camera's generic node map behind the library's view, each call
// inside GuardSdkCall at its own location.
#include "orvpylonwrapper3x/orvfeatures.h"

#include <map>
#include <string>
#include <utility>

#include <pylon/PylonIncludes.h>

#include "com/orvpylonwrapperbase/sdkcameraaccess.h"
#include "com/orvpylonwrapperbase/sdkguard.h"
#include "orvpylonwrapper3x/instantcamerawrapperbase.h"
#include "orvpylonwrapper3x/orvexception.h"
#include "orvpylonwrapper3xstringids.h"
#include "tools/common/text/textconversion.h"

namespace Orvane {
namespace {

using Diagnostics::SourceSite;

// One row ties the SDK's interface type to the library's kind and to the name shown in messages.
// KindOf searches by the first, KindName by the second.
struct KindOfInterface {
    GenApi::EInterfaceType interface;
    FeatureKind kind;
    const char* name;
};

// The order matters for the first row: KindOf returns it for an interface type that has no row of
// its own. A new FeatureKind needs a row here, or KindName gives an empty name for it.
constexpr KindOfInterface kKinds[] = {
    {GenApi::intfIInteger, FeatureKind::Integer, "Integer"},
    {GenApi::intfIFloat, FeatureKind::Float, "Float"},
    {GenApi::intfIBoolean, FeatureKind::Boolean, "Boolean"},
    {GenApi::intfIEnumeration, FeatureKind::Enumeration, "Enumeration"},
    {GenApi::intfIString, FeatureKind::String, "String"},
    {GenApi::intfICommand, FeatureKind::Command, "Command"},
};

// All nine message arguments are passed each time; those the caller leaves out stand as their own
// placeholders, such as %3 for the third.
[[noreturn]] void Raise(const SourceSite& site, std::uint32_t id, const std::wstring& a1,
                        const std::wstring& a2 = L"%2", const std::wstring& a3 = L"%3") {
    COrvException exception(StringId{id});
    exception.SetSource(Diagnostics::FormatLocation(site));
    exception.SetArguments(a1, a2, a3, L"%4", L"%5", L"%6", L"%7", L"%8", L"%9");
    exception.Throw();
}

// The way from the library's camera to the SDK's node map, used by each operation. Only a camera
// that also implements SdkCameraAccess has one; any other raises kMsgNotADetectedCamera. The map
// is looked up anew for each call rather than kept.
GenApi::INodeMap& NodeMapOf(InstantCameraWrapperBase& camera, const SourceSite& site) {
    auto* access = dynamic_cast<Cameras::SdkCameraAccess*>(&camera);
    if (!access) {
        COrvException exception(StringId{kMsgNotADetectedCamera});
        exception.SetSource(Diagnostics::FormatLocation(site));
        exception.Throw();
    }
    return access->GetSdkCamera().GetNodeMap();
}

// Categories group features; they are none themselves.
GenApi::INode& FeatureNode(GenApi::INodeMap& nodes, const std::string& name, const SourceSite& site) {
    // A name the map does not know gives null. That and a category's name raise the same message,
    // so the reference returned is to a node that exists and is no category.
    GenApi::INode* node = nodes.GetNode(name);
    if (!node || node->GetPrincipalInterfaceType() == GenApi::intfICategory)
        Raise(site, kMsgUnknownFeature, Text::Widen(name));
    return *node;
}

// Goes by the node's principal interface, the same property FeatureNode and FeatureNames use to
// sort out categories.
const KindOfInterface& KindOf(const GenApi::INode& node) {
    for (const KindOfInterface& kind : kKinds)
        if (kind.interface == node.GetPrincipalInterfaceType()) return kind;
    return kKinds[0];  // categories never get here (FeatureNode)
}

const char* KindName(FeatureKind kind) {
    for (const KindOfInterface& known : kKinds)
        if (known.kind == kind) return known.name;
    return "";
}

// The node as the interface of the kind the call needs.
template <typename Interface>
Interface& Require(GenApi::INode& node, FeatureKind wanted, Interface* (GenApi::INode::*as)(), const SourceSite& site) {
    // The caller passes one of the node's As... methods, and null from it means the node lacks
    // that interface. If GetFloat meets such a node and the table calls it Integer, the message
    // gets the feature's name, "Integer" and "Float".
    Interface* typed = (node.*as)();
    if (!typed) {
        Raise(site, kMsgFeatureKindMismatch, Text::Widen(node.GetName().str()), Text::Widen(KindOf(node).name),
              Text::Widen(KindName(wanted)));
    }
    return *typed;
}

FeatureAccess AccessOf(GenApi::EAccessMode mode) {
    switch (mode) {
    case GenApi::NA:
        return FeatureAccess::NotAvailable;
    case GenApi::WO:
        return FeatureAccess::WriteOnly;
    case GenApi::RO:
        return FeatureAccess::ReadOnly;
    case GenApi::RW:
        return FeatureAccess::ReadWrite;
    case GenApi::NI:
    // An undefined mode counts as not implemented, and so does a value outside the cases, since
    // both reach the return below the switch.
    case GenApi::_UndefinedAccesMode:
        break;
    }
    return FeatureAccess::NotImplemented;
}

// Each feature's innermost category: one that another category lists wins over that one.
std::map<std::string, std::string> CategoriesOf(GenApi::INodeMap& nodes) {
    std::map<std::string, std::string> categories;
    std::map<std::string, std::string> parents;  // of the categories
    for (const GenICam::gcstring& name : nodes.GetFeatureNames()) {
        GenApi::INode* node = nodes.GetNode(name);
        // The feature names include the categories themselves; nodes that are no category are
        // passed over, as only categories list members.
        GenApi::ICategory* category = node ? node->AsCategory() : nullptr;
        if (!category) continue;
        for (const GenICam::gcstring& member : category->GetFeatureNames()) parents[member.str()] = name.str();
    }
    const auto depth = [&parents](const std::string& name) {
        std::size_t levels = 0;
        // Bounded: a description whose categories list each other in a ring ends here too.
        for (auto parent = parents.find(name); parent != parents.end() && levels <= parents.size();
             parent = parents.find(parent->second)) {
            ++levels;
        }
        return levels;
    };
    for (const auto& [member, parent] : parents) {
        auto& known = categories[member];
        if (known.empty() || depth(parent) > depth(known)) known = parent;
    }
    return categories;
}

// The first interface the node answers to decides which fields are filled. A node that answers to
// none of the four, as one would expect of a command, leaves the info as it was.
void ReadLimits(GenApi::INode& node, FeatureInfo& info) {
    if (GenApi::IInteger* integer = node.AsInteger()) {
        info.integerMin = integer->GetMin();
        info.integerMax = integer->GetMax();
        info.integerIncrement = integer->GetInc();
    } else if (GenApi::IFloat* floating = node.AsFloat()) {
        info.floatMin = floating->GetMin();
        info.floatMax = floating->GetMax();
        // A float may have no fixed step; floatIncrement then keeps its initial value.
        if (floating->HasInc()) info.floatIncrement = floating->GetInc();
    } else if (GenApi::IEnumeration* enumeration = node.AsEnumeration()) {
        // Entries are listed by symbolic name, the form GetEnumeration returns and SetEnumeration
        // takes. Their own access is not checked, so an entry listed here may be one the camera
        // does not offer at the moment.
        for (GenApi::IEnumEntry* entry : enumeration->GetEntries()) info.entries.push_back(entry->GetSymbolic().str());
    } else if (GenApi::IString* text = node.AsString()) {
        info.maxLength = text->GetMaxLength();
    }
}

// A camera whose description cannot give one feature's limits (a formula that fails) still
// lists that feature, without them, and the others in full.
void FillLimits(GenApi::INode& node, FeatureInfo& info) {
    // A feature that is not implemented or not available now has no limits to read; its info keeps
    // the initial values. Write-only features pass this test.
    if (!GenApi::IsAvailable(node.GetAccessMode())) return;
    // The limits are read into a copy, because a failure can come halfway: if GetMin succeeds and
    // GetMax throws, the caller's info must not keep a minimum without its maximum.
    FeatureInfo withLimits = info;
    try {
        ReadLimits(node, withLimits);
    } catch (const GenICam::GenericException&) {
        // Only the SDK's exceptions end here, with info unchanged; others go on to the caller.
        return;
    }
    info = std::move(withLimits);
}

// Name, kind, access, unit and category are set before the limits, so they are there even when
// FillLimits gives up.
FeatureInfo InfoOf(GenApi::INode& node, const std::map<std::string, std::string>& categories) {
    FeatureInfo info;
    info.name = node.GetName().str();
    info.kind = KindOf(node).kind;
    info.access = AccessOf(node.GetAccessMode());
    info.unit = node.GetUnit().str();
    const auto category = categories.find(info.name);
    // A feature that no category lists keeps the initial category.
    if (category != categories.end()) info.category = category->second;
    FillLimits(node, info);
    return info;
}

// Keeps the node map's order and leaves out categories and names without a node. List relies on
// this when it dereferences GetNode for each name without a check.
std::vector<std::string> FeatureNames(GenApi::INodeMap& nodes) {
    std::vector<std::string> names;
    for (const GenICam::gcstring& name : nodes.GetFeatureNames()) {
        GenApi::INode* node = nodes.GetNode(name);
        if (node && node->GetPrincipalInterfaceType() != GenApi::intfICategory) names.push_back(name.str());
    }
    return names;
}

// One feature operation: the node map of the camera, the feature's node, and the operation
// on it, at the call's location.
template <typename Operation>
decltype(auto) OnFeature(InstantCameraWrapperBase& camera, const std::string& name, const SourceSite& site,
                         Operation&& operation) {
    // The lookups run inside the guard, so a failure in them takes the same path as one in the
    // operation. The camera is checked first, then the name, then the operation runs.
    // decltype(auto) lets one template serve getters that return a value and setters that return
    // nothing.
    return Diagnostics::GuardSdkCall(
        site, [&]() -> decltype(auto) { return operation(FeatureNode(NodeMapOf(camera, site), name, site)); });
}

}  // namespace

std::vector<std::string> CameraFeatures::Names() const {
    // Taken once and used for both the guard and the lookup, so that errors from either name the
    // same location.
    const SourceSite site = ORV_SITE("CameraFeatures::Names");
    return Diagnostics::GuardSdkCall(site, [&] { return FeatureNames(NodeMapOf(*m_camera, site)); });
}

std::vector<FeatureInfo> CameraFeatures::List() const {
    const SourceSite site = ORV_SITE("CameraFeatures::List");
    return Diagnostics::GuardSdkCall(site, [&] {
        GenApi::INodeMap& nodes = NodeMapOf(*m_camera, site);
        // Built once for the whole list, since it walks all features of the node map; building it
        // for each feature would repeat that walk.
        const std::map<std::string, std::string> categories = CategoriesOf(nodes);
        std::vector<FeatureInfo> features;
        for (const std::string& name : FeatureNames(nodes))
            features.push_back(InfoOf(*nodes.GetNode(name), categories));
        return features;
    });
}

FeatureInfo CameraFeatures::Describe(const std::string& name) const {
    const SourceSite site = ORV_SITE("CameraFeatures::Describe");
    return Diagnostics::GuardSdkCall(site, [&] {
        GenApi::INodeMap& nodes = NodeMapOf(*m_camera, site);
        GenApi::INode& node = FeatureNode(nodes, name, site);
        // The name has been checked by now, so an unknown one raises without the walk through the
        // categories.
        return InfoOf(node, CategoriesOf(nodes));
    });
}

std::int64_t CameraFeatures::GetInteger(const std::string& name) const {
    const SourceSite site = ORV_SITE("CameraFeatures::GetInteger");
    return OnFeature(*m_camera, name, site, [&](GenApi::INode& node) {
        // Require raises before anything is read when the kind is wrong. The value is fetched
        // inside the guard, as reading it may go to the camera and fail there.
        return Require(node, FeatureKind::Integer, &GenApi::INode::AsInteger, site).GetValue();
    });
}

void CameraFeatures::SetInteger(const std::string& name, std::int64_t value) const {
    const SourceSite site = ORV_SITE("CameraFeatures::SetInteger");
    OnFeature(*m_camera, name, site, [&](GenApi::INode& node) {
        // The limits are not compared here; a value out of range or off the increment is left to
        // the SDK to judge.
        Require(node, FeatureKind::Integer, &GenApi::INode::AsInteger, site).SetValue(value);
    });
}

double CameraFeatures::GetFloat(const std::string& name) const {
    const SourceSite site = ORV_SITE("CameraFeatures::GetFloat");
    return OnFeature(*m_camera, name, site, [&](GenApi::INode& node) {
        return Require(node, FeatureKind::Float, &GenApi::INode::AsFloat, site).GetValue();
    });
}

void CameraFeatures::SetFloat(const std::string& name, double value) const {
    const SourceSite site = ORV_SITE("CameraFeatures::SetFloat");
    OnFeature(*m_camera, name, site, [&](GenApi::INode& node) {
        // As with integers, the range is the SDK's to check; floatMin and floatMax from Describe
        // serve only to inform the caller.
        Require(node, FeatureKind::Float, &GenApi::INode::AsFloat, site).SetValue(value);
    });
}

bool CameraFeatures::GetBoolean(const std::string& name) const {
    const SourceSite site = ORV_SITE("CameraFeatures::GetBoolean");
    return OnFeature(*m_camera, name, site, [&](GenApi::INode& node) {
        return Require(node, FeatureKind::Boolean, &GenApi::INode::AsBoolean, site).GetValue();
    });
}

void CameraFeatures::SetBoolean(const std::string& name, bool value) const {
    const SourceSite site = ORV_SITE("CameraFeatures::SetBoolean");
    OnFeature(*m_camera, name, site, [&](GenApi::INode& node) {
        Require(node, FeatureKind::Boolean, &GenApi::INode::AsBoolean, site).SetValue(value);
    });
}

std::string CameraFeatures::GetEnumeration(const std::string& name) const {
    const SourceSite site = ORV_SITE("CameraFeatures::GetEnumeration");
    return OnFeature(*m_camera, name, site, [&](GenApi::INode& node) {
        GenApi::IEnumeration& enumeration =
            Require(node, FeatureKind::Enumeration, &GenApi::INode::AsEnumeration, site);
        // The number is read first and then looked up as an entry, so the name returned belongs to
        // the value just read.
        const std::int64_t value = enumeration.GetIntValue();
        GenApi::IEnumEntry* entry = enumeration.GetEntry(value);
        // The camera may hold a number its description has no entry for. With 7 the text is
        // "EnumEntry 7 not present", raised as an SDK exception inside the guard, so it is treated
        // like the SDK's own failures.
        if (!entry) ORV_SDK_THROW(AccessException, "EnumEntry " + std::to_string(value) + " not present");
        return entry->GetSymbolic().str();
    });
}

void CameraFeatures::SetEnumeration(const std::string& name, const std::string& entry) const {
    const SourceSite site = ORV_SITE("CameraFeatures::SetEnumeration");
    OnFeature(*m_camera, name, site, [&](GenApi::INode& node) {
        GenApi::IEnumeration& enumeration =
            Require(node, FeatureKind::Enumeration, &GenApi::INode::AsEnumeration, site);
        // Looked up before anything is written: an unknown entry raises the library's message with
        // the feature and the entry, and the camera's setting stays as it was.
        GenApi::IEnumEntry* known = enumeration.GetEntryByName(entry);
        if (!known) Raise(site, kMsgUnknownFeatureEntry, Text::Widen(name), Text::Widen(entry));
        // The entry's number is written, the counterpart of GetIntValue in GetEnumeration.
        enumeration.SetIntValue(known->GetValue());
    });
}

std::string CameraFeatures::GetString(const std::string& name) const {
    const SourceSite site = ORV_SITE("CameraFeatures::GetString");
    return OnFeature(*m_camera, name, site, [&](GenApi::INode& node) {
        // str() makes a std::string of the SDK's string, so the result does not depend on the
        // node.
        return Require(node, FeatureKind::String, &GenApi::INode::AsString, site).GetValue().str();
    });
}

// The length is checked here too, for the library's own message; the SDK refuses it as well.
void CameraFeatures::SetString(const std::string& name, const std::string& value) const {
    const SourceSite site = ORV_SITE("CameraFeatures::SetString");
    OnFeature(*m_camera, name, site, [&](GenApi::INode& node) {
        GenApi::IString& text = Require(node, FeatureKind::String, &GenApi::INode::AsString, site);
        const std::int64_t maxLength = text.GetMaxLength();
        // A negative maximum skips the check, and testing for it first keeps the cast to unsigned
        // from turning it into a huge limit. The size counts bytes, not characters: with a maximum
        // of 16, a value of 17 bytes raises with the name, 17 and 16.
        if (maxLength >= 0 && value.size() > static_cast<std::uint64_t>(maxLength)) {
            Raise(site, kMsgFeatureValueTooLong, Text::Widen(name), std::to_wstring(value.size()),
                  std::to_wstring(maxLength));
        }
        text.SetValue(value);
    });
}

void CameraFeatures::Execute(const std::string& name) const {
    const SourceSite site = ORV_SITE("CameraFeatures::Execute");
    OnFeature(*m_camera, name, site, [&](GenApi::INode& node) {
        // Returns once the SDK has taken the command; nothing here asks whether the camera has
        // finished it.
        Require(node, FeatureKind::Command, &GenApi::INode::AsCommand, site).Execute();
    });
}

CameraFeatures Features(InstantCameraWrapperBase& camera) {
    // The result is dropped: the call is made for its exception, so that a camera without a node
    // map is refused here and not at the first feature access.
    NodeMapOf(camera, ORV_SITE("Features"));
    return CameraFeatures(camera);
}

const char* FeatureKindName(FeatureKind kind) { return KindName(kind); }

const char* FeatureAccessName(FeatureAccess access) {
    // Indexed by the enumerator's number, so the order has to match FeatureAccess as declared,
    // from 0 to 4. An enumerator added or moved there needs the same change here, as the index is
    // not checked.
    static const char* const kNames[] = {"NI", "NA", "WO", "RO", "RW"};
    return kNames[static_cast<int>(access)];
}

}  // namespace Orvane
