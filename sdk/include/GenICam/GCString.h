// The SDK's narrow text type. Texts are UTF-8; the wide view gives the UTF-16 code units
// that callers counting in UTF-16 need.
#pragma once

#include <cstddef>
#include <string>

namespace GenICam {

class gcstring {
public:
    // A zero-terminated UTF-16 copy of the text.
    class gcwchar {
    public:
        explicit gcwchar(std::u16string units) : m_units(std::move(units)) {}
        const char16_t* c_str() const noexcept { return m_units.c_str(); }
        std::size_t length() const noexcept { return m_units.size(); }

    private:
        std::u16string m_units;
    };

    gcstring() = default;
    // The SDK's string converts from and to C texts implicitly: applications written for the
    // SDK rely on it.
    // NOLINTBEGIN(google-explicit-constructor)
    gcstring(const char* text) : m_text(text ? text : "") {}
    gcstring(std::string text) : m_text(std::move(text)) {}
    // NOLINTEND(google-explicit-constructor)

    const char* c_str() const noexcept { return m_text.c_str(); }
    std::size_t size() const noexcept { return m_text.size(); }
    std::size_t length() const noexcept { return m_text.size(); }
    bool empty() const noexcept { return m_text.empty(); }
    const std::string& str() const noexcept { return m_text; }
    // NOLINTNEXTLINE(google-explicit-constructor): as the constructors
    operator const char*() const noexcept { return m_text.c_str(); }

    // UTF-8 decoded to UTF-16; a byte that is not valid UTF-8 is taken as Latin-1.
    gcwchar w_str() const;

    friend bool operator==(const gcstring& a, const gcstring& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const gcstring& a, const gcstring& b) { return a.m_text != b.m_text; }
    // Without these, comparing with a literal is ambiguous (construction vs. conversion).
    friend bool operator==(const gcstring& a, const char* b) { return a.m_text == (b ? b : ""); }
    friend bool operator==(const char* a, const gcstring& b) { return b == a; }
    friend bool operator!=(const gcstring& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const gcstring& b) { return !(b == a); }

private:
    std::string m_text;
};

}  // namespace GenICam
