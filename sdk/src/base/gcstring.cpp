// The SDK's text type: UTF-8 to UTF-16 for the wide view. No OS calls.
#include <GenICam/GCString.h>

#include <cstdint>

namespace GenICam {
namespace {

// Decodes one well-formed UTF-8 sequence at text[i]; returns its length, or 0 when the
// bytes there are not one (bad lead byte, truncated, overlong, surrogate, above U+10FFFF).
std::size_t DecodeUtf8(const std::string& text, std::size_t i, char32_t& codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[i + k]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07u, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0u) != 0x80u) return 0;
        codePoint = (codePoint << 6) | (byte(k) & 0x3Fu);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

gcstring::gcwchar gcstring::w_str() const {
    std::u16string units;
    units.reserve(m_text.size());
    for (std::size_t i = 0; i < m_text.size();) {
        const auto byte = static_cast<std::uint8_t>(m_text[i]);
        char32_t codePoint = 0;
        const std::size_t length = byte < 0x80 ? 0 : DecodeUtf8(m_text, i, codePoint);
        if (length == 0) {
            // ASCII, or a byte that starts no valid sequence: taken as Latin-1.
            units.push_back(static_cast<char16_t>(byte));
            ++i;
            continue;
        }
        if (codePoint >= 0x10000) {
            const char32_t offset = codePoint - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(codePoint));
        }
        i += length;
    }
    return gcwchar(std::move(units));
}

}  // namespace GenICam
