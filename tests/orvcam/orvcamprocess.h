// orvcam as its users run it: the built program in a child process with an environment of the
// test's own (settings store, emulated cameras, SDK call trace), checked by its output, its
// files and its exit code. The fixture and the file readers every orvcam test file shares.
#pragma once

#include <gtest/gtest.h>
#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/fixtures.h"
#include "support/storedlanguage.h"
#include "support/testfiles.h"

#if !defined(_WIN32)
extern char** environ;
#endif

namespace OrvcamTesting {

namespace fs = std::filesystem;
using OrvTest::ReadFileText;

// The files grab writes without --format: PNG where the tool has libpng, else PGM.
#if defined(ORVCAM_TEST_PNG)
inline const std::string kDefaultExtension = ".png";
#else
inline const std::string kDefaultExtension = ".pgm";
#endif

inline const std::string kCameras = OrvTest::FixturePath("small-cameras.json");
inline const std::string kNoDevices = OrvTest::FixturePath("no-devices.json");
inline const std::string kUnsupportedSdk = OrvTest::FixturePath("unsupported-sdk.json");
inline const std::string kNamedCameras = OrvTest::FixturePath("named-cameras.json");

#if defined(_WIN32)
// A started child: its process handle (null when it did not start), closed by Wait.
using Child = HANDLE;
inline const Child kNoChild = nullptr;

inline std::wstring Widen(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// One argument as the C run-time's parser splits the command line: quoted when it has a space,
// a tab or a quote or is empty, a quote escaped, and backslashes doubled only before a quote.
inline std::wstring QuotedArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

// A file the child inherits as a standard handle: written from its start, or read.
inline HANDLE InheritableFile(const std::string& path, bool write) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(Widen(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#else
using Child = pid_t;
inline constexpr Child kNoChild = -1;
#endif

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A folder of the test's own below the ctest-given root: the settings store, the trace and the
// images. Each run gets a plain English locale, no inherited emulation and GigE Vision discovery
// off.
class OrvcamTest : public ::testing::Test {
protected:
    // orvcam with the arguments, to its end; `extra` adds to the environment or replaces its
    // entries.
    Result Run(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& extra = {}) const {
        std::vector<std::string> command = {ORVCAM_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return Wait(Start(command, extra));
    }

    // The command (program path first) in the test's environment; standard error goes to
    // `stderrPath` when given (a terminal, say), else to a file that Wait reads.
    Child Start(const std::vector<std::string>& command, const std::map<std::string, std::string>& extra = {},
                const std::string& stderrPath = "") const {
        std::map<std::string, std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::size_t equals = text.find('=');
            if (equals != std::string::npos) environment[text.substr(0, equals)] = text.substr(equals + 1);
        }
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "ORV_CAMERA_EMULATION", "ORV_GIGE_DISCOVERY"})
            environment.erase(name);
        environment["LANG"] = "C";
        environment["ORV_REGISTRY_ROOT"] = (m_root / "registry").string();
        environment["ORV_SDK_TRACE"] = Trace().string();
        for (const auto& [name, value] : extra) environment[name] = value;
        const std::string err = stderrPath.empty() ? StderrFile().string() : stderrPath;
        return Spawn(command, environment, err);
    }

    Result Wait(Child child) const {
        Result result;
        if (child == kNoChild) return result;
#if defined(_WIN32)
        WaitForSingleObject(child, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(child, &code);
        CloseHandle(child);
        result.exitCode = static_cast<int>(code);
#else
        int status = 0;
        waitpid(child, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
        result.out = ReadFileText(StdoutFile());
        result.err = ReadFileText(StderrFile());
#if defined(_WIN32)
        // Text output ends its lines with CR LF there.
        for (std::string* text : {&result.out, &result.err})
            *text = std::regex_replace(*text, std::regex("\r\n"), "\n");
#endif
        return result;
    }

    // As Run, for a run that may hang: after `limit` the child is killed and the result has
    // exit code kTimedOut.
    static constexpr int kTimedOut = -2;
    Result RunAtMost(std::chrono::seconds limit, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& extra = {}) const {
        std::vector<std::string> command = {ORVCAM_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const Child child = Start(command, extra);
        if (child == kNoChild) return {};
#if defined(_WIN32)
        if (WaitForSingleObject(child, static_cast<DWORD>(limit.count() * 1000)) == WAIT_TIMEOUT) {
            TerminateProcess(child, 1);
            Result result = Wait(child);
            result.exitCode = kTimedOut;
            return result;
        }
#else
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            siginfo_t ended{};
            // WNOWAIT: the child stays to be reaped by Wait.
            if (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0)
                break;
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(child, SIGKILL);
                Result result = Wait(child);
                result.exitCode = kTimedOut;
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
#endif
        return Wait(child);
    }

    fs::path Folder(const std::string& name) const { return m_root / name; }
    fs::path Trace() const { return m_root / "trace.txt"; }
    fs::path StdoutFile() const { return m_root / "stdout.txt"; }
    fs::path StderrFile() const { return m_root / "stderr.txt"; }
    fs::path LocaleValues() const { return OrvTest::LocaleValuesPath(m_root / "registry"); }

private:
    // The command with the environment, its input empty, its output in StdoutFile and its
    // errors in `err`.
    Child Spawn(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
                const std::string& err) const {
#if defined(_WIN32)
        std::wstring commandLine;
        for (const std::string& argument : command)
            commandLine += (commandLine.empty() ? L"" : L" ") + QuotedArgument(Widen(argument));
        std::wstring block;
        for (const auto& [name, value] : environment) block += Widen(name + "=" + value) + L'\0';
        block += L'\0';
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = InheritableFile("NUL", false);
        startup.hStdOutput = InheritableFile(StdoutFile().string(), true);
        startup.hStdError = InheritableFile(err, true);
        PROCESS_INFORMATION process{};
        // Wine now and then refuses a start under load with ERROR_INTERNAL_ERROR (about one in a
        // thousand here); a second attempt starts the program.
        BOOL started = FALSE;
        DWORD error = ERROR_SUCCESS;
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            started = CreateProcessW(Widen(command.front()).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                     CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup, &process);
            error = started ? ERROR_SUCCESS : GetLastError();
            if (error != ERROR_INTERNAL_ERROR) break;
        }
        for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
            if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        if (!started) {
            ADD_FAILURE() << "cannot start " << command.front() << ": "
                          << std::system_category().message(static_cast<int>(error));
            return kNoChild;
        }
        CloseHandle(process.hThread);
        return process.hProcess;
#else
        std::vector<std::string> envText;
        for (const auto& [name, value] : environment) envText.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& text : envText) envp.push_back(text.data());
        envp.push_back(nullptr);
        std::vector<std::string> argText = command;
        std::vector<char*> argv;
        for (std::string& text : argText) argv.push_back(text.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, StdoutFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
            return kNoChild;
        }
        return child;
#endif
    }

    const fs::path m_root = OrvTest::FreshTestFolder();
};

inline std::string Describe(const Result& result) {
    return "exit " + std::to_string(result.exitCode) + "\nstdout:\n" + result.out + "\nstderr:\n" + result.err;
}

inline std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

struct PngHeader {
    std::uint32_t width, height;
    int bitDepth, colourType;
};

inline PngHeader ReadPngHeader(const fs::path& path) {
    const std::string bytes = ReadFileText(path);
    EXPECT_GE(bytes.size(), 33u) << path;
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << path;
    EXPECT_EQ(bytes.substr(12, 4), "IHDR") << path;
    if (bytes.size() < 33) return {};
    return {BigEndian32(bytes, 16), BigEndian32(bytes, 20), bytes[24], bytes[25]};
}

}  // namespace OrvcamTesting
