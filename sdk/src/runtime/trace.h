// The SDK call trace: one line per call, fields separated by tabs, appended to the file that
// ORV_SDK_TRACE names ("-" for standard error), written and flushed before the call returns.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

namespace OrvSdk {

class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Reads ORV_SDK_TRACE (at initialisation); a file that cannot be opened raises a
    // RuntimeException naming it.
    void Configure();
    // Closes the file (at the last termination, after its line is written).
    void Close();
    bool IsOn() const;

    // Joins the fields with tabs into one line; nothing when the trace is off.
    void Write(std::initializer_list<std::string_view> fields);

private:
    mutable std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    bool m_ownsFile = false;
};

}  // namespace OrvSdk
