// The parameter objects over integer, float and boolean features of the SDK camera, and what
// every parameter object over a node shares: the node, the access tests and the names its
// operations report in error locations.
//
// A parameter object keeps no value of its own: each operation is one SDK call on the node
// inside the SDK guard. The node is a feature member of the SDK camera, which outlives the
// object (the camera object deletes its parameter objects first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <GenApi/Nodes.h>

#include "com/orvpylonwrapperbase/sdkguard.h"
#include "orvpylonwrapper3x/valuewrappers.h"

namespace Orvane::Parameters {

// "IntegerWrapperImplementation" and "GetValue" give "IntegerWrapperImplementation::GetValue",
// made at compile time, so that class templates name their operations without building text
// on the normal path.
template <std::size_t Size>
struct QualifiedName {
    char text[Size];
};

template <std::size_t ClassSize, std::size_t OperationSize>
constexpr QualifiedName<ClassSize + OperationSize + 1> Qualify(const char (&className)[ClassSize],
                                                               const char (&operation)[OperationSize]) {
    QualifiedName<ClassSize + OperationSize + 1> name{};
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < ClassSize; ++i) name.text[at++] = className[i];
    name.text[at++] = ':';
    name.text[at++] = ':';
    for (std::size_t i = 0; i + 1 < OperationSize; ++i) name.text[at++] = operation[i];
    return name;
}

// What a parameter object refuses by itself (a value it does not support, a camera entry it
// cannot translate): the module exception with the text, located at the site. Being no SDK
// exception, it passes every SDK guard unchanged.
[[noreturn]] void ThrowParameterError(const std::wstring& text, const Diagnostics::SourceSite& site);

// A parameter object of the interface over one node of the SDK camera. The access tests
// take the node's access mode; an unbound node answers NI.
template <typename Interface, typename Node, const auto& ClassName>
class NodeParameter : public Interface {
public:
    bool IsImplemented() override {
        return Diagnostics::GuardSdkCall(ORV_SITE(kIsImplemented.text),
                                         [this] { return GenApi::IsImplemented(m_node->GetAccessMode()); });
    }
    bool IsReadable() override {
        return Diagnostics::GuardSdkCall(ORV_SITE(kIsReadable.text),
                                         [this] { return GenApi::IsReadable(m_node->GetAccessMode()); });
    }
    bool IsWritable() override {
        return Diagnostics::GuardSdkCall(ORV_SITE(kIsWritable.text),
                                         [this] { return GenApi::IsWritable(m_node->GetAccessMode()); });
    }

protected:
    // Never null; belongs to the SDK camera.
    explicit NodeParameter(Node* node) : m_node(node) {}

    Node* const m_node;

private:
    static constexpr auto kIsImplemented = Qualify(ClassName, "IsImplemented");
    static constexpr auto kIsReadable = Qualify(ClassName, "IsReadable");
    static constexpr auto kIsWritable = Qualify(ClassName, "IsWritable");
};

inline constexpr char kIntegerWrapperImplementation[] = "IntegerWrapperImplementation";
inline constexpr char kFloatWrapperImplementation[] = "FloatWrapperImplementation";
inline constexpr char kBooleanWrapperImplementation[] = "BooleanWrapperImplementation";

}  // namespace Orvane::Parameters

class IntegerWrapperImplementation
    : public Orvane::Parameters::NodeParameter<IntegerWrapper, GenApi::IInteger,
                                               Orvane::Parameters::kIntegerWrapperImplementation> {
public:
    explicit IntegerWrapperImplementation(GenApi::IInteger* node) : NodeParameter(node) {}

    std::int64_t GetValue() override;
    void PutValue(std::int64_t value) override;
    std::int64_t GetMinValue() override;
    std::int64_t GetMaxValue() override;
    std::int64_t GetIncrement() override;
    std::int64_t operator()() override;
};

class FloatWrapperImplementation
    : public Orvane::Parameters::NodeParameter<FloatWrapper, GenApi::IFloat,
                                               Orvane::Parameters::kFloatWrapperImplementation> {
public:
    explicit FloatWrapperImplementation(GenApi::IFloat* node) : NodeParameter(node) {}

    double GetValue() override;
    void PutValue(double value) override;
    double GetMinValue() override;
    double GetMaxValue() override;
    bool HasIncrement() override;
    // 0.0 when the feature has no increment; asks HasIncrement through the interface first.
    double GetIncrement() override;
    double operator()() override;
};

class BooleanWrapperImplementation
    : public Orvane::Parameters::NodeParameter<BooleanWrapper, GenApi::IBoolean,
                                               Orvane::Parameters::kBooleanWrapperImplementation> {
public:
    explicit BooleanWrapperImplementation(GenApi::IBoolean* node) : NodeParameter(node) {}

    bool GetValue() override;
    void PutValue(bool value) override;
    bool operator()() override;
};
