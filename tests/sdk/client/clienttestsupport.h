// Helpers of the SDK client tests: an SDK session on an emulation description with a trace
// file of the test's own, and waiting for what other threads do, with a generous timeout.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pylon/PylonIncludes.h"

namespace OrvSdk::Testing {

constexpr std::chrono::seconds kTimeout{60};

inline std::string FixturePath(const std::string& name) { return std::string(ORV_SDK_FIXTURES) + "/" + name; }

// PylonInitialize on the description (a fixture name, or "default"), PylonTerminate at the end.
class SdkSession {
public:
    explicit SdkSession(const std::string& description) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_tracePath = ::testing::TempDir() + test->test_suite_name() + "." + test->name() + ".trace";
        std::remove(m_tracePath.c_str());
        const std::string emulation = description == "default" ? description : FixturePath(description);
        setenv("ORV_CAMERA_EMULATION", emulation.c_str(), 1);
        setenv("ORV_SDK_TRACE", m_tracePath.c_str(), 1);
        Pylon::PylonInitialize();
    }
    ~SdkSession() {
        Pylon::PylonTerminate();
        unsetenv("ORV_CAMERA_EMULATION");
        unsetenv("ORV_SDK_TRACE");
    }
    SdkSession(const SdkSession&) = delete;
    SdkSession& operator=(const SdkSession&) = delete;

    std::vector<std::string> TraceLines() const {
        std::vector<std::string> lines;
        std::ifstream file(m_tracePath);
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }

    // The trace lines that start with the call's name.
    std::vector<std::string> TraceLinesOf(const std::string& call) const {
        std::vector<std::string> lines;
        for (const std::string& line : TraceLines())
            if (line.compare(0, call.size() + 1, call + "\t") == 0 || line == call) lines.push_back(line);
        return lines;
    }

private:
    std::string m_tracePath;
};

// A count that other threads raise; the test waits for it.
class EventCount {
public:
    void Add() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ++m_count;
        }
        m_changed.notify_all();
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kTimeout, [&] { return m_count >= count; });
    }
    std::size_t Count() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_count = 0;
};

// For states that no notification announces (a counted grab ending by itself).
inline bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

template <typename Exception, typename Call>
std::string CaughtText(Call&& call) {
    try {
        call();
    } catch (const Exception& error) {
        return error.what();
    }
    ADD_FAILURE() << "no exception of the expected type";
    return {};
}

}  // namespace OrvSdk::Testing
