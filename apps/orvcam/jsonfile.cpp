#include "jsonfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <vector>

#include "errors.h"
#include "filewriting.h"

namespace OrvCam {
namespace {

class Refusal {
public:
    Refusal(const std::filesystem::path& path, const std::string& what) : m_prefix(what + " " + path.string() + ": ") {}
    [[noreturn]] void operator()(const std::string& problem) const { throw UsageError(m_prefix + problem); }

private:
    std::string m_prefix;
};

struct Descriptor {
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    int fd;
};

std::string ReadBytes(const std::filesystem::path& path, const Refusal& refuse) {
    // Non-blocking, so that a FIFO is refused rather than waited on.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) refuse("cannot open it: " + SystemReason(errno));
    struct stat status {};
    if (fstat(file.fd, &status) != 0) refuse("cannot read it: " + SystemReason(errno));
    if (S_ISDIR(status.st_mode)) refuse("a folder, not a file");
    // A device or a pipe may never end (/dev/zero).
    if (!S_ISREG(status.st_mode)) refuse("not a regular file");
    const std::string tooLarge = "larger than " + std::to_string(kMaxJsonFileSize / 1024 / 1024) + " MiB";
    if (static_cast<std::uint64_t>(status.st_size) > kMaxJsonFileSize) refuse(tooLarge);
    // The file may grow while it is read: reading on up to one byte beyond the bound tells.
    std::string text(kMaxJsonFileSize + 1, '\0');
    std::size_t length = 0;
    while (length < text.size()) {
        const ssize_t count = read(file.fd, &text[length], text.size() - length);
        if (count == 0) break;
        if (count < 0 && errno != EINTR) refuse("cannot read it: " + SystemReason(errno));
        if (count > 0) length += static_cast<std::size_t>(count);
    }
    if (length > kMaxJsonFileSize) refuse(tooLarge);
    text.resize(length);
    return text;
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

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& what) {
    const Refusal refuse(path, what);
    const std::string text = ReadBytes(path, refuse);

    // The parser keeps its levels on the heap; what recurses is everything that walks the
    // values afterwards (serialising one, for a message). A value that would nest too deep is
    // dropped before it is built.
    bool tooDeep = false;
    // A key given twice in one object would be kept once without a word: refused instead.
    std::vector<std::set<std::string>> keysOfOpenObjects;
    std::string repeated;
    const auto watch = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (tooDeep) return false;  // the document is refused; the rest is only scanned
        if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        if (event == Event::object_start) keysOfOpenObjects.emplace_back();
        if (event == Event::object_end) keysOfOpenObjects.pop_back();
        if (event == Event::key && !keysOfOpenObjects.empty()) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (!keysOfOpenObjects.back().insert(key).second && repeated.empty()) repeated = key;
        }
        return true;
    };
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text, watch);
    } catch (const nlohmann::json::out_of_range& error) {
        if (!tooDeep) refuse("the number " + OverflowingNumber(error) + "is out of range");
    } catch (const nlohmann::json::exception& error) {
        if (!tooDeep) refuse("not JSON: " + ParseProblem(error));
    }
    if (tooDeep) refuse("its values are nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    if (!repeated.empty()) refuse("\"" + repeated + "\" is given twice");
    return document;
}

std::string QuoteJson(const nlohmann::json& value) {
    std::string text;
    AppendPrefix(value, text);
    if (text.size() > kMaxQuoteLength) text = text.substr(0, kMaxQuoteLength) + "...";
    return text;
}

}  // namespace OrvCam
