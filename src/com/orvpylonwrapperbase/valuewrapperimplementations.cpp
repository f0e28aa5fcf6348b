// The integer, float and boolean parameter objects: each operation one SDK call in the guard.
#include "com/orvpylonwrapperbase/valuewrapperimplementations.h"

namespace Orvane::Parameters {
namespace {

using Diagnostics::GuardSdkCall;

// The three classes report their operations in their common file.
constexpr const char* kSourceFile = SourceFiles::kPylonWrapperBaseDefinitions;

}  // namespace

// Must end in a throw: TestImageWrapper::Read calls it as its last statement and returns no value
// after it.
void ThrowParameterError(const std::wstring& text, const Diagnostics::SourceSite& site) {
    COrvException error{text};
    error.SetSource(Diagnostics::FormatLocation(site));
    error.Throw();
}

// The guard returns the lambda's result as it is, so the node's 64-bit value reaches the caller
// without a conversion.
std::int64_t IntegerWrapperImplementation::GetValue() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "IntegerWrapperImplementation::GetValue"),
                        [this] { return (*m_node)(); });
}

// The value is not compared with the minimum, maximum or increment here. If the node refuses it
// with a GenICam exception, the guard turns that into the module exception.
void IntegerWrapperImplementation::PutValue(std::int64_t value) {
    GuardSdkCall(ORV_SITE_IN(kSourceFile, "IntegerWrapperImplementation::PutValue"),
                 [this, value] { *m_node = value; });
}

// The limits are asked of the node on each call and not kept, because a camera may change a
// feature's range when another setting changes.
std::int64_t IntegerWrapperImplementation::GetMinValue() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "IntegerWrapperImplementation::GetMinValue"),
                        [this] { return m_node->GetMin(); });
}

std::int64_t IntegerWrapperImplementation::GetMaxValue() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "IntegerWrapperImplementation::GetMaxValue"),
                        [this] { return m_node->GetMax(); });
}

// Asks the node straight away, with no test beforehand as in the float version, since integer
// nodes have no HasInc to ask.
std::int64_t IntegerWrapperImplementation::GetIncrement() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "IntegerWrapperImplementation::GetIncrement"),
                        [this] { return m_node->GetInc(); });
}

// Makes the same node call as GetValue; only the operation name in the error location differs. A
// change to how values are read has to be made in both.
std::int64_t IntegerWrapperImplementation::operator()() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "IntegerWrapperImplementation::operator ()"),
                        [this] { return (*m_node)(); });
}

double FloatWrapperImplementation::GetValue() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "FloatWrapperImplementation::GetValue"),
                        [this] { return (*m_node)(); });
}

// Passes the double on without rounding it to the increment or clamping it to the limits.
void FloatWrapperImplementation::PutValue(double value) {
    GuardSdkCall(ORV_SITE_IN(kSourceFile, "FloatWrapperImplementation::PutValue"), [this, value] { *m_node = value; });
}

double FloatWrapperImplementation::GetMinValue() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "FloatWrapperImplementation::GetMinValue"),
                        [this] { return m_node->GetMin(); });
}

double FloatWrapperImplementation::GetMaxValue() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "FloatWrapperImplementation::GetMaxValue"),
                        [this] { return m_node->GetMax(); });
}

bool FloatWrapperImplementation::HasIncrement() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "FloatWrapperImplementation::HasIncrement"),
                        [this] { return m_node->HasInc(); });
}

double FloatWrapperImplementation::GetIncrement() {
    // Outside the guard below: a failure of HasIncrement is already the module exception and
    // reports its own name.
    FloatWrapper& self = *this;
    // A result of 0.0 means no increment, so callers must not divide by it. With an increment, the
    // call costs two node accesses.
    if (!self.HasIncrement()) return 0.0;
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "FloatWrapperImplementation::GetIncrement"),
                        [this] { return m_node->GetInc(); });
}

double FloatWrapperImplementation::operator()() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "FloatWrapperImplementation::operator ()"),
                        [this] { return (*m_node)(); });
}

bool BooleanWrapperImplementation::GetValue() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "BooleanWrapperImplementation::GetValue"),
                        [this] { return (*m_node)(); });
}

// The lambda has no return statement, so whatever the assignment yields is dropped and the guard
// returns nothing.
void BooleanWrapperImplementation::PutValue(bool value) {
    GuardSdkCall(ORV_SITE_IN(kSourceFile, "BooleanWrapperImplementation::PutValue"),
                 [this, value] { *m_node = value; });
}

bool BooleanWrapperImplementation::operator()() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "BooleanWrapperImplementation::operator ()"),
                        [this] { return (*m_node)(); });
}

}  // namespace Orvane::Parameters
