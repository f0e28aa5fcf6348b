// The SDK call trace: configuration from the environment and line output; no knowledge of
// what the lines mean.
#include "runtime/trace.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <GenICam/GenericException.h>

namespace OrvSdk {

namespace {

constexpr const char* kTraceVariable = "ORV_SDK_TRACE";
constexpr const char* kStandardError = "-";

}  // namespace

Trace::~Trace() { Close(); }

void Trace::Configure() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_ownsFile) std::fclose(m_file);
    m_file = nullptr;
    m_ownsFile = false;

    // The SDK writes no environment variable; it reads this one under its own lock.
    const char* target = std::getenv(kTraceVariable);  // NOLINT(concurrency-mt-unsafe)
    if (target == nullptr || *target == '\0') return;
    if (std::string_view(target) == kStandardError) {
        m_file = stderr;
        return;
    }
    // Binary: lines end with "\n" on every system, as readers of the trace expect.
    std::FILE* file = std::fopen(target, "ab");
    if (file == nullptr) {
        const int error = errno;
        ORV_SDK_THROW(RuntimeException, std::string("The SDK trace file ") + target +
                                            " cannot be opened: " + std::generic_category().message(error));
    }
    m_file = file;
    m_ownsFile = true;
}

void Trace::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_ownsFile) std::fclose(m_file);
    m_file = nullptr;
    m_ownsFile = false;
}

bool Trace::IsOn() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_file != nullptr;
}

void Trace::Write(std::initializer_list<std::string_view> fields) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file == nullptr) return;
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) std::fputc('\t', m_file);
        first = false;
        std::fwrite(field.data(), 1, field.size(), m_file);
    }
    std::fputc('\n', m_file);
    std::fflush(m_file);
}

}  // namespace OrvSdk
