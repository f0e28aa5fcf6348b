// libFuzzer harness: the settings store's ".values" file. Whatever parses must be written back
// in a form that parses to the same values, and writing those again changes nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzzcheck.h"
#include "platform/posix/settingsformat.h"

namespace {

namespace Format = Orvane::Platform::SettingsFormat;

bool SameValues(const Format::StoredValues& left, const Format::StoredValues& right) {
    if (left.size() != right.size()) return false;
    for (std::size_t k = 0; k < left.size(); ++k) {
        if (left[k].name != right[k].name || left[k].type != right[k].type || left[k].data != right[k].data)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Format::StoredValues values;
    if (!Format::ParseValuesFile(text, values)) return 0;
    const std::string written = Format::FormatValuesFile(values);
    Format::StoredValues reread;
    OrvFuzz::Check(Format::ParseValuesFile(written, reread), "the written file does not parse");
    OrvFuzz::Check(SameValues(values, reread), "the written file reads as other values");
    OrvFuzz::Check(Format::FormatValuesFile(reread) == written, "writing the values again changes the file");
    return 0;
}
