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
#include "com/orvpylonwrapperbase/sourcefiles.h"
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
// take the node's access mode; an unbound node answers NI. Names gives what its error
// locations carry: the class name (kClassName) and the class's source file (kSourceFile).
template <typename Interface, typename Node, typename Names>
class NodeParameter : public Interface {
public:
    bool IsImplemented() override {
        return Diagnostics::GuardSdkCall(ORV_SITE_IN(Names::kSourceFile, kIsImplemented.text),
                                         [this] { return GenApi::IsImplemented(m_node->GetAccessMode()); });
    }
    bool IsReadable() override {
        return Diagnostics::GuardSdkCall(ORV_SITE_IN(Names::kSourceFile, kIsReadable.text),
                                         [this] { return GenApi::IsReadable(m_node->GetAccessMode()); });
    }
    bool IsWritable() override {
        return Diagnostics::GuardSdkCall(ORV_SITE_IN(Names::kSourceFile, kIsWritable.text),
                                         [this] { return GenApi::IsWritable(m_node->GetAccessMode()); });
    }

protected:
    // Never null; belongs to the SDK camera.
    explicit NodeParameter(Node* node) : m_node(node) {}

    Node* const m_node;

private:
    static constexpr auto kIsImplemented = Qualify(Names::kClassName, "IsImplemented");
    static constexpr auto kIsReadable = Qualify(Names::kClassName, "IsReadable");
    static constexpr auto kIsWritable = Qualify(Names::kClassName, "IsWritable");
};

struct IntegerWrapperNames {
    static constexpr char kClassName[] = "IntegerWrapperImplementation";
    static constexpr const char* kSourceFile = SourceFiles::kPylonWrapperBaseDefinitions;
};
struct FloatWrapperNames {
    static constexpr char kClassName[] = "FloatWrapperImplementation";
    static constexpr const char* kSourceFile = SourceFiles::kPylonWrapperBaseDefinitions;
};
struct BooleanWrapperNames {
    static constexpr char kClassName[] = "BooleanWrapperImplementation";
    static constexpr const char* kSourceFile = SourceFiles::kPylonWrapperBaseDefinitions;
};

class IntegerWrapperImplementation : public NodeParameter<IntegerWrapper, GenApi::IInteger, IntegerWrapperNames> {
public:
    explicit IntegerWrapperImplementation(GenApi::IInteger* node) : NodeParameter(node) {}

    std::int64_t GetValue() override;
    void PutValue(std::int64_t value) override;
    std::int64_t GetMinValue() override;
    std::int64_t GetMaxValue() override;
    std::int64_t GetIncrement() override;
    std::int64_t operator()() override;
};

class FloatWrapperImplementation : public NodeParameter<FloatWrapper, GenApi::IFloat, FloatWrapperNames> {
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

class BooleanWrapperImplementation : public NodeParameter<BooleanWrapper, GenApi::IBoolean, BooleanWrapperNames> {
public:
    explicit BooleanWrapperImplementation(GenApi::IBoolean* node) : NodeParameter(node) {}

    bool GetValue() override;
    void PutValue(bool value) override;
    bool operator()() override;
};

}  // namespace Orvane::Parameters
