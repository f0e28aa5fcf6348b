// Windows form of the message formatter: FormatMessageW formats the template itself
// (FORMAT_MESSAGE_FROM_STRING), its inserts from an argument array, with no line-width limit.
#include "platform/messageformat.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/messagetemplate.h"
#include "platform/printfformat.h"

namespace Orvane::Platform {
namespace {

// The highest insert number the system reads.
constexpr std::size_t kMaxInsertNumber = 99;

bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

// The system writes every line feed and carriage return of a template, and "%n", as "\r\n";
// the library's texts keep their breaks as written. So each becomes an insert that holds its
// character, which the system copies unchanged. Inserts and their conversions are copied as they
// stand; the text ends at "%0", as the system ends it. The template has been parsed: every
// conversion has its closing "!".
std::wstring WithBreaksAsInserts(std::wstring_view text, std::size_t lineFeedInsert, std::size_t carriageReturnInsert) {
    const std::wstring lineFeed = L"%" + std::to_wstring(lineFeedInsert) + L"!s!";
    const std::wstring carriageReturn = L"%" + std::to_wstring(carriageReturnInsert) + L"!s!";
    std::wstring rewritten;
    std::size_t position = 0;
    while (position < text.size()) {
        const wchar_t ch = text[position++];
        if (ch == L'\n' || ch == L'\r') {
            rewritten += ch == L'\n' ? lineFeed : carriageReturn;
            continue;
        }
        if (ch != L'%' || position >= text.size()) {
            rewritten += ch;
            continue;
        }
        const wchar_t next = text[position++];
        if (next == L'0') break;
        if (next == L'n' || next == L'\n' || next == L'\r') {
            rewritten += next == L'\r' ? carriageReturn : lineFeed;
            continue;
        }
        rewritten += ch;
        rewritten += next;
        if (!IsDigit(next)) continue;
        if (position < text.size() && IsDigit(text[position])) rewritten += text[position++];
        if (position < text.size() && text[position] == L'!') {
            const std::size_t close = text.find(L'!', position + 1);
            rewritten += text.substr(position, close + 1 - position);
            position = close + 1;
        }
    }
    return rewritten;
}

}  // namespace

FormatOutcome FormatMessageText(std::wstring_view templateText, const FormatArgumentList& arguments,
                                std::wstring& result) {
    // The library's own formatter runs first, as the check: what it refuses (arguments that do
    // not fit, a malformed template, counts and texts beyond the bound) never reaches the
    // system, which would read past its arguments or write a text of any length. The system
    // has no floating-point conversions and no insert above 99: those templates keep its text.
    const FormatOutcome checked = FormatMessagePortably(templateText, arguments, result);
    if (checked != FormatOutcome::Formatted) return checked;
    const std::optional<MessageTemplate> parsed = MessageTemplate::Parse(templateText);
    if (!parsed || parsed->HasFloatingConversion() || arguments.size() + 2 > kMaxInsertNumber) return checked;

    // The argument array: a text as the address of a terminated copy, a number or a pointer as
    // its value. The two inserts after the arguments hold the line breaks.
    std::vector<std::wstring> texts;
    texts.reserve(arguments.size() + 2);
    std::vector<DWORD_PTR> values;
    for (const FormatArgument& argument : arguments) {
        switch (argument.GetKind()) {
        case FormatArgument::Kind::Signed:
            values.push_back(static_cast<DWORD_PTR>(argument.GetSigned()));
            break;
        case FormatArgument::Kind::Unsigned:
            values.push_back(static_cast<DWORD_PTR>(argument.GetUnsigned()));
            break;
        case FormatArgument::Kind::Text:
            values.push_back(reinterpret_cast<DWORD_PTR>(texts.emplace_back(argument.GetText()).c_str()));
            break;
        case FormatArgument::Kind::Pointer:
            values.push_back(reinterpret_cast<DWORD_PTR>(argument.GetPointer()));
            break;
        case FormatArgument::Kind::Floating:  // no conversion takes it (checked above)
            values.push_back(0);
            break;
        }
    }
    values.push_back(reinterpret_cast<DWORD_PTR>(texts.emplace_back(L"\n").c_str()));
    values.push_back(reinterpret_cast<DWORD_PTR>(texts.emplace_back(L"\r").c_str()));
    const std::wstring systemTemplate = WithBreaksAsInserts(templateText, arguments.size() + 1, arguments.size() + 2);

    result.clear();
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                       systemTemplate.c_str(), 0, 0, reinterpret_cast<wchar_t*>(&buffer),  // the API's documented cast
                       0, reinterpret_cast<va_list*>(values.data()));  // an argument array, as the flag says
    if (length == 0 || buffer == nullptr) return FormatOutcome::TemplateInvalid;
    const bool fits = length <= kMaxFormattedLength;
    if (fits) result.assign(buffer, length);
    LocalFree(buffer);
    return fits ? FormatOutcome::Formatted : FormatOutcome::TemplateInvalid;
}

}  // namespace Orvane::Platform
