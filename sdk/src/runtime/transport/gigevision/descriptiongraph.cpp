// libxml2 reads the description (no network, no entities loaded); the nodes are the named
// elements below the root (Group elements only group them) and the entries of a StructReg;
// an edge is a reference that evaluating the node follows. pSelected, pInvalidator and
// pFeature are not edges: they point back on purpose and Aravis does not evaluate through
// them. The search for a cycle keeps its own stack, so a deep graph cannot exhaust ours.
#include "runtime/transport/gigevision/descriptiongraph.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <GenICam/GenericException.h>

namespace OrvSdk::GigEVision {
namespace {

// References that evaluating a node's value or access follows, each to the target's value.
// pMin, pMax and pInc are left out: a range is evaluated only when asked for, from values, so
// it cannot lead back to itself unless values do, and a width and an offset rightly bound each
// other that way.
constexpr std::array<const char*, 13> kEvaluatedReferences = {
    "pValue",    "pValueCopy",     "pValueIndexed", "pValueDefault", "pAddress", "pLength",      "pIndex",
    "pVariable", "pIsImplemented", "pIsAvailable",  "pIsLocked",     "pPort",    "pCommandValue"};

using Graph = std::map<std::string, std::vector<std::string>, std::less<>>;

// libxml2 reports some errors (a wrong encoding) on its generic channel, whatever the parse
// options say; a device's description must not write to the application's standard error.
// The channel is the thread's own: silenced for this thread's parse, then restored.
void Silently(void* /*context*/, const char* /*format*/, ...) {}

class SilencedGenericErrors {
public:
    SilencedGenericErrors() : m_function(xmlGenericError), m_context(xmlGenericErrorContext) {
        xmlSetGenericErrorFunc(nullptr, Silently);
    }
    ~SilencedGenericErrors() { xmlSetGenericErrorFunc(m_context, m_function); }
    SilencedGenericErrors(const SilencedGenericErrors&) = delete;
    SilencedGenericErrors& operator=(const SilencedGenericErrors&) = delete;

private:
    xmlGenericErrorFunc m_function;
    void* m_context;
};

struct DocumentDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

bool IsElement(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool IsEvaluatedReference(const xmlNode* node) {
    return node->type == XML_ELEMENT_NODE &&
           std::any_of(kEvaluatedReferences.begin(), kEvaluatedReferences.end(), [node](const char* name) {
               return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
           });
}

std::string NameOf(const xmlNode* node) {
    xmlChar* name = xmlGetProp(node, reinterpret_cast<const xmlChar*>("Name"));
    if (name == nullptr) return std::string();
    std::string text(reinterpret_cast<const char*>(name));
    xmlFree(name);
    return text;
}

std::string Trimmed(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    if (content == nullptr) return std::string();
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The references in the element's subtree, walked without recursion; the subtrees of
// StructEntry elements are theirs, not the register's.
void CollectReferences(const xmlNode* element, std::vector<std::string>& references) {
    std::vector<const xmlNode*> pending;
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) pending.push_back(child);
    while (!pending.empty()) {
        const xmlNode* node = pending.back();
        pending.pop_back();
        if (IsElement(node, "StructEntry")) continue;
        if (IsEvaluatedReference(node)) {
            references.push_back(Trimmed(node));
            continue;
        }
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) pending.push_back(child);
    }
}

// A StructReg's direct references (address, length, port) are its entries' too.
void AddStructEntries(const xmlNode* structReg, const std::vector<std::string>& shared, Graph& graph) {
    for (const xmlNode* child = structReg->children; child != nullptr; child = child->next) {
        if (!IsElement(child, "StructEntry")) continue;
        std::vector<std::string>& references = graph[NameOf(child)];
        references.insert(references.end(), shared.begin(), shared.end());
        CollectReferences(child, references);
    }
}

Graph BuildGraph(const xmlNode* root) {
    Graph graph;
    std::vector<const xmlNode*> pending;
    for (const xmlNode* child = root->children; child != nullptr; child = child->next) pending.push_back(child);
    while (!pending.empty()) {
        const xmlNode* node = pending.back();
        pending.pop_back();
        if (node->type != XML_ELEMENT_NODE) continue;
        if (IsElement(node, "Group")) {
            for (const xmlNode* child = node->children; child != nullptr; child = child->next) pending.push_back(child);
            continue;
        }
        const std::string name = NameOf(node);
        if (name.empty()) continue;
        std::vector<std::string> references;
        CollectReferences(node, references);
        if (IsElement(node, "StructReg")) AddStructEntries(node, references, graph);
        std::vector<std::string>& known = graph[name];
        known.insert(known.end(), references.begin(), references.end());
    }
    return graph;
}

// Depth-first, with an explicit stack of (node, next edge); a reference to a node on the
// stack closes a cycle.
void RequireAcyclic(const Graph& graph) {
    enum class Mark { Unseen, OnPath, Done };
    std::map<std::string_view, Mark, std::less<>> marks;
    for (const auto& [name, references] : graph) marks[name] = Mark::Unseen;
    for (const auto& start : graph) {
        if (marks[start.first] != Mark::Unseen) continue;
        std::vector<std::pair<const Graph::value_type*, std::size_t>> path{{&start, 0}};
        marks[start.first] = Mark::OnPath;
        while (!path.empty()) {
            auto& [node, next] = path.back();
            if (next == node->second.size()) {
                marks[node->first] = Mark::Done;
                path.pop_back();
                continue;
            }
            const std::string& target = node->second[next++];
            const auto found = graph.find(target);
            if (found == graph.end()) continue;  // a missing node is Aravis's to report
            const Mark mark = marks[found->first];
            if (mark == Mark::OnPath) {
                std::string cycle;
                bool inCycle = false;
                for (const auto& step : path) {
                    inCycle = inCycle || step.first->first == target;
                    if (inCycle) cycle += step.first->first + " -> ";
                }
                cycle += target;
                ORV_SDK_THROW(RuntimeException, "its description has a node that depends on itself: " + cycle);
            }
            if (mark == Mark::Unseen) {
                marks[found->first] = Mark::OnPath;
                path.emplace_back(&*found, 0);
            }
        }
    }
}

}  // namespace

void CheckDescriptionGraph(std::string_view xml) {
    const SilencedGenericErrors silenced;
    const std::unique_ptr<xmlDoc, DocumentDeleter> document(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "description.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!document) {
        const xmlError* error = xmlGetLastError();
        std::string why = error != nullptr && error->message != nullptr ? error->message : "unknown error";
        while (!why.empty() && why.back() == '\n') why.pop_back();
        ORV_SDK_THROW(RuntimeException, "its description is not well-formed XML: " + why);
    }
    if (document->intSubset != nullptr || document->extSubset != nullptr) {
        ORV_SDK_THROW(RuntimeException,
                      "its description has a document type declaration, which GenICam descriptions do not have");
    }
    const xmlNode* root = xmlDocGetRootElement(document.get());
    if (root == nullptr) ORV_SDK_THROW(RuntimeException, "its description has no root element");
    RequireAcyclic(BuildGraph(root));
}

}  // namespace OrvSdk::GigEVision
