// The C run-time locale, which the standard library sets alike on every platform.
#include <clocale>
#include <string>

#include "platform/locale.h"

namespace Orvane::Platform {
namespace {

int CategoryNumber(LocaleCategory category) {
    switch (category) {
    case LocaleCategory::Collation:
        return LC_COLLATE;
    case LocaleCategory::CharacterClassification:
        return LC_CTYPE;
    case LocaleCategory::Monetary:
        return LC_MONETARY;
    case LocaleCategory::Time:
        return LC_TIME;
    }
    return LC_ALL;
}

}  // namespace

bool SetRuntimeLocale(LocaleCategory category, const std::string& posixName) {
    // The C run-time locale is process-wide by nature: setting it is the caller's request.
    return std::setlocale(CategoryNumber(category), posixName.c_str()) != nullptr;  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace Orvane::Platform
