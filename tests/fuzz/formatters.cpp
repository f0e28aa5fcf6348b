// libFuzzer harness: both message formatters on random templates and typed arguments.
//
// Input: the template, one character per byte, up to the first zero byte; then the arguments,
// each a kind byte and its value: signed, unsigned and floating values and pointers in 8 bytes,
// texts as a length byte and one character per byte. Each style must agree with itself: the
// guarded step fails exactly when the front end raises the assertion, and a failed step or
// malformed template leaves an empty text, and no text is longer than the formatters' bound.
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>

#include "fuzzcheck.h"
#include "orvpylonwrapper3x/orvexception.h"
#include "platform/printfformat.h"
#include "tools/common/text/orvtext.h"

namespace {

using Orvane::Text::FormatArgumentList;
using Orvane::Text::FormatStyle;

constexpr std::size_t kMaxArguments = 16;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_position >= m_size; }
    std::uint8_t Byte() { return AtEnd() ? 0 : m_data[m_position++]; }
    std::uint64_t Word() {
        std::uint64_t word = 0;
        for (int k = 0; k < 8; ++k) word = (word << 8) | Byte();
        return word;
    }
    // Characters up to a zero byte (taken) or count of them.
    std::wstring Text(std::size_t count, bool untilZero) {
        std::wstring text;
        while (!AtEnd() && text.size() < count) {
            const std::uint8_t ch = Byte();
            if (untilZero && ch == 0) break;
            text += static_cast<wchar_t>(ch);
        }
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// The texts stay where the arguments' views point while they are formatted.
FormatArgumentList ReadArguments(Input& input, std::deque<std::wstring>& texts) {
    FormatArgumentList arguments;
    while (!input.AtEnd() && arguments.size() < kMaxArguments) {
        switch (input.Byte() % 5) {
        case 0:
            arguments.emplace_back(static_cast<std::int64_t>(input.Word()));
            break;
        case 1:
            arguments.emplace_back(input.Word());
            break;
        case 2: {
            const std::uint64_t bits = input.Word();
            double value = 0;
            std::memcpy(&value, &bits, sizeof value);
            arguments.emplace_back(value);
            break;
        }
        case 3:
            texts.push_back(input.Text(input.Byte(), false));
            arguments.emplace_back(std::wstring_view(texts.back()));
            break;
        default:
            // Never dereferenced: "%p" prints the number.
            arguments.emplace_back(reinterpret_cast<const void*>(input.Word()));  // NOLINT(performance-no-int-to-ptr)
            break;
        }
    }
    return arguments;
}

void CheckStyle(FormatStyle style, const std::wstring& formatTemplate, const FormatArgumentList& arguments) {
    std::wstring guarded = L"previous";
    const bool fits = Orvane::Text::TryFormat(style, guarded, formatTemplate, arguments);
    if (!fits) OrvFuzz::Check(guarded.empty(), "a failed step left a text");
    OrvFuzz::Check(guarded.size() <= Orvane::Platform::kMaxFormattedLength, "a text beyond the bound");
    try {
        const std::wstring formatted = Orvane::Text::FormatStringV(style, formatTemplate, arguments);
        OrvFuzz::Check(fits, "the front end formatted what the step refused");
        OrvFuzz::Check(formatted == guarded, "the front end and the step disagree");
    } catch (const Orvane::COrvException& assertion) {
        OrvFuzz::Check(!fits, "the front end raised for what the step formatted");
        OrvFuzz::Check(assertion.GetCode() == static_cast<std::int32_t>(0x80434343U), "not the assertion's code");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    const std::wstring formatTemplate = input.Text(size, true);
    std::deque<std::wstring> texts;
    const FormatArgumentList arguments = ReadArguments(input, texts);
    CheckStyle(FormatStyle::Printf, formatTemplate, arguments);
    CheckStyle(FormatStyle::FormatMessage, formatTemplate, arguments);
    return 0;
}
