// The integer, float and boolean parameter objects: each operation one SDK call in the guard.
#include "com/orvpylonwrapperbase/valuewrapperimplementations.h"

#include "tools/common/diagnostics/orvlocation.h"

using Orvane::Diagnostics::GuardSdkCall;

namespace Orvane::Parameters {

void ThrowParameterError(const std::wstring& text, const Diagnostics::SourceSite& site) {
    COrvException error{text};
    error.SetSource(
        COrvException::FormatLocation(site.function, Diagnostics::SourceFileName(site.file).c_str(), site.line));
    error.Throw();
}

}  // namespace Orvane::Parameters

std::int64_t IntegerWrapperImplementation::GetValue() {
    return GuardSdkCall(ORV_SITE("IntegerWrapperImplementation::GetValue"), [this] { return (*m_node)(); });
}

void IntegerWrapperImplementation::PutValue(std::int64_t value) {
    GuardSdkCall(ORV_SITE("IntegerWrapperImplementation::PutValue"), [this, value] { *m_node = value; });
}

std::int64_t IntegerWrapperImplementation::GetMinValue() {
    return GuardSdkCall(ORV_SITE("IntegerWrapperImplementation::GetMinValue"), [this] { return m_node->GetMin(); });
}

std::int64_t IntegerWrapperImplementation::GetMaxValue() {
    return GuardSdkCall(ORV_SITE("IntegerWrapperImplementation::GetMaxValue"), [this] { return m_node->GetMax(); });
}

std::int64_t IntegerWrapperImplementation::GetIncrement() {
    return GuardSdkCall(ORV_SITE("IntegerWrapperImplementation::GetIncrement"), [this] { return m_node->GetInc(); });
}

std::int64_t IntegerWrapperImplementation::operator()() {
    return GuardSdkCall(ORV_SITE("IntegerWrapperImplementation::operator ()"), [this] { return (*m_node)(); });
}

double FloatWrapperImplementation::GetValue() {
    return GuardSdkCall(ORV_SITE("FloatWrapperImplementation::GetValue"), [this] { return (*m_node)(); });
}

void FloatWrapperImplementation::PutValue(double value) {
    GuardSdkCall(ORV_SITE("FloatWrapperImplementation::PutValue"), [this, value] { *m_node = value; });
}

double FloatWrapperImplementation::GetMinValue() {
    return GuardSdkCall(ORV_SITE("FloatWrapperImplementation::GetMinValue"), [this] { return m_node->GetMin(); });
}

double FloatWrapperImplementation::GetMaxValue() {
    return GuardSdkCall(ORV_SITE("FloatWrapperImplementation::GetMaxValue"), [this] { return m_node->GetMax(); });
}

bool FloatWrapperImplementation::HasIncrement() {
    return GuardSdkCall(ORV_SITE("FloatWrapperImplementation::HasIncrement"), [this] { return m_node->HasInc(); });
}

double FloatWrapperImplementation::GetIncrement() {
    // Outside the guard below: a failure of HasIncrement is already the module exception and
    // reports its own name.
    FloatWrapper& self = *this;
    if (!self.HasIncrement()) return 0.0;
    return GuardSdkCall(ORV_SITE("FloatWrapperImplementation::GetIncrement"), [this] { return m_node->GetInc(); });
}

double FloatWrapperImplementation::operator()() {
    return GuardSdkCall(ORV_SITE("FloatWrapperImplementation::operator ()"), [this] { return (*m_node)(); });
}

bool BooleanWrapperImplementation::GetValue() {
    return GuardSdkCall(ORV_SITE("BooleanWrapperImplementation::GetValue"), [this] { return (*m_node)(); });
}

void BooleanWrapperImplementation::PutValue(bool value) {
    GuardSdkCall(ORV_SITE("BooleanWrapperImplementation::PutValue"), [this, value] { *m_node = value; });
}

bool BooleanWrapperImplementation::operator()() {
    return GuardSdkCall(ORV_SITE("BooleanWrapperImplementation::operator ()"), [this] { return (*m_node)(); });
}
