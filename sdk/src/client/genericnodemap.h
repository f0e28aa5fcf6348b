// The camera's node map by name: one node object per feature, made at the first GetNode and
// kept while the device is attached, over the feature references of its kind.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <GenApi/INodeMap.h>

namespace OrvSdk {

class IDevice;

class GenericNodeMap final : public GenApi::INodeMap {
public:
    explicit GenericNodeMap(IDevice& device);
    ~GenericNodeMap();
    GenericNodeMap(const GenericNodeMap&) = delete;
    GenericNodeMap& operator=(const GenericNodeMap&) = delete;

    GenApi::INode* GetNode(const GenICam::gcstring& name) override;
    std::vector<GenICam::gcstring> GetFeatureNames() override;

private:
    class Node;

    IDevice& m_device;
    std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> m_nodes;  // nullptr: no such feature
};

}  // namespace OrvSdk
