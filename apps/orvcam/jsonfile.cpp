#include "jsonfile.h"

#include <set>
#include <vector>

#include "errors.h"
#include "filewriting.h"
#include "system/system.h"

namespace OrvCam {
namespace {

class Refusal {
public:
    Refusal(const std::filesystem::path& path, const std::string& what) : m_prefix(what + " " + path.string() + ": ") {}
    [[noreturn]] void operator()(const std::string& problem) const { throw UsageError(m_prefix + problem); }

private:
    std::string m_prefix;
};

std::string ReadBytes(const std::filesystem::path& path, const Refusal& refuse) {
    const std::string tooLarge = "larger than " + std::to_string(kMaxJsonFileSize / 1024 / 1024) + " MiB";
    System::FileRead file = System::ReadRegularFile(path, kMaxJsonFileSize);
    switch (file.outcome) {
    case System::FileRead::Outcome::Read:
        break;
    case System::FileRead::Outcome::OpenFailed:
        refuse("cannot open it: " + SystemReason(file.error));
    case System::FileRead::Outcome::ReadFailed:
        refuse("cannot read it: " + SystemReason(file.error));
    case System::FileRead::Outcome::Folder:
        refuse("a folder, not a file");
    case System::FileRead::Outcome::NotRegular:
        // A device or a pipe may never end (/dev/zero).
        refuse("not a regular file");
    case System::FileRead::Outcome::TooLarge:
        refuse(tooLarge);
    }
    return std::move(file.text);
}

constexpr std::size_t kMaxQuoteLength = 40;
// nlohmann's texts quote the token last read, which may be a whole long string.
constexpr std::size_t kMaxProblemLength = 160;

// nlohmann's texts begin with "[json.exception.parse_error.101] ", which says nothing to a user.
std::string ParseProblem(const nlohmann::json::exception& error) {
    std::string text = error.what();
    const std::size_t end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
    if (text.size() > kMaxProblemLength) text = text.substr(0, kMaxProblemLength) + "...";
    return text;
}

// "number overflow parsing '1e400'": the number as the file spells it.
std::string OverflowingNumber(const nlohmann::json::out_of_range& error) {
    const std::string text = error.what();
    const std::size_t first = text.find('\'');
    const std::size_t last = text.rfind('\'');
    if (first == std::string::npos || last <= first + 1 || last - first > kMaxQuoteLength) return "";
    return text.substr(first + 1, last - first - 1) + " ";
}

void AppendStringPrefix(const std::string& text, std::string& quoted) {
    quoted +=
        nlohmann::json(text.substr(0, kMaxQuoteLength)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Stops once the quote is full; recurses only as deep as ReadJsonFile lets a value nest.
void AppendPrefix(const nlohmann::json& value, std::string& quoted) {
    if (quoted.size() > kMaxQuoteLength) return;
    if (value.is_object() || value.is_array()) {
        quoted += value.is_object() ? '{' : '[';
        bool first = true;
        for (const auto& item : value.items()) {
            if (quoted.size() > kMaxQuoteLength) return;
            if (!first) quoted += ',';
            first = false;
            if (value.is_object()) {
                AppendStringPrefix(item.key(), quoted);
                quoted += ':';
            }
            AppendPrefix(item.value(), quoted);
        }
        quoted += value.is_object() ? '}' : ']';
    } else if (value.is_string()) {
        AppendStringPrefix(value.get_ref<const std::string&>(), quoted);
    } else {
        quoted += value.dump();  // a number, true, false or null: short
    }
}

// What the parser cannot check as it builds: how deep the values nest (a value nested too deep
// is never built) and a key given twice in one object (kept once without a word). A first pass
// that builds nothing, so each event costs the same however many values came before it (the
// parser's filtering callback rescans every container at the end of each element: quadratic).
class StructureCheck final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool tooDeep = false;
    std::string repeatedKey;

    // Stops at the first syntax error or the first level too deep.
    static StructureCheck Of(const std::string& text) {
        StructureCheck check;
        nlohmann::json::sax_parse(text, &check);
        return check;
    }

    bool null() override { return true; }
    bool boolean(bool /*value*/) override { return true; }
    bool number_integer(number_integer_t /*value*/) override { return true; }
    bool number_unsigned(number_unsigned_t /*value*/) override { return true; }
    bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return true; }
    bool string(string_t& /*value*/) override { return true; }
    bool binary(binary_t& /*value*/) override { return true; }
    bool start_object(std::size_t /*elements*/) override {
        m_keys.emplace_back();
        return Enter();
    }
    bool key(string_t& key) override {
        if (!m_keys.back().insert(key).second && repeatedKey.empty()) repeatedKey = key;
        return true;
    }
    bool end_object() override {
        m_keys.pop_back();
        --m_depth;
        return true;
    }
    bool start_array(std::size_t /*elements*/) override { return Enter(); }
    bool end_array() override {
        --m_depth;
        return true;
    }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*error*/) override {
        return false;
    }

private:
    bool Enter() {
        tooDeep = m_depth >= kMaxJsonDepth;
        ++m_depth;
        return !tooDeep;
    }

    int m_depth = 0;
    std::vector<std::set<std::string>> m_keys;
};

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& what) {
    const Refusal refuse(path, what);
    const std::string text = ReadBytes(path, refuse);

    const StructureCheck check = StructureCheck::Of(text);
    if (check.tooDeep) refuse("its values are nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    // The parser keeps its levels on the heap; what recurses is everything that walks the
    // values afterwards, which the check bounds. Syntax errors are reported as it words them.
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::out_of_range& error) {
        refuse("the number " + OverflowingNumber(error) + "is out of range");
    } catch (const nlohmann::json::exception& error) {
        refuse("not JSON: " + ParseProblem(error));
    }
    if (!check.repeatedKey.empty()) refuse("\"" + check.repeatedKey + "\" is given twice");
    return document;
}

std::string QuoteJson(const nlohmann::json& value) {
    std::string text;
    AppendPrefix(value, text);
    if (text.size() > kMaxQuoteLength) text = text.substr(0, kMaxQuoteLength) + "...";
    return text;
}

}  // namespace OrvCam
