// The load-time environment set-up, run in child processes with prepared environments
// (it acts while the library loads, so each case needs a process of its own).
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
// after windows.h, which it needs
#include <shlobj.h>

#include "support/widetext.h"
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Environment = std::map<std::string, std::string>;

// A variable that the probe reports as "NAME unset" has no key here, so tests check absence with
// count() and presence with at(), which throws and so fails the test if the name is missing.
struct ProbeResult {
    std::map<std::string, std::string> variables;  // set variables only
    std::string trace;                             // what the child wrote to standard error
};

// What a probe printed, wrote to standard error, and its exit code.
struct ProbeOutput {
    std::string printed;
    std::string errors;
    // Stays -1 when the Windows launch gives up before a process exists, so the check for 0 in
    // RunProbe fails as well.
    int exitCode = -1;
};

#if defined(_WIN32)
// The platform's forms: folders, lists of folders, and a root that does not exist.
const std::string kListSeparator = ";";
const std::string kPylonBin = "\\bin\\x64";
const std::string kGenICamBin = "\\bin\\Win64_x64";
const std::string kCacheBelowData = "\\genicam\\xml\\cache";
const std::string kPylonRoot = "C:\\opt\\pylon";
const std::string kGenICamRoot = "C:\\opt\\genicam";
const std::string kPreviousPath = "C:\\windows\\system32;C:\\windows";
const std::string kMissingNonAsciiRoot = "C:\\nowhere\\kam\xC3\xA9ra";
// The trace goes to the debugger while Scroll Lock is on, which a test cannot switch on; the
// common data folder is the shell's.
constexpr bool kTraceCanBeSwitchedOn = false;
constexpr bool kDataFolderCanBeMoved = false;

using OrvTest::Narrow;
using OrvTest::Widen;

// Reads until ReadFile fails or returns nothing, which happens once the last write handle of the
// pipe is closed; the caller must therefore have closed its own. Takes over the handle and closes
// it.
std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    CloseHandle(pipe);
    return text;
}

// The probe made by CreateProcessW with exactly the given environment.
ProbeOutput LaunchProbe(const Environment& environment) {
    std::wstring block;
    // The terminator is added as a character, since an appended literal would stop at its null.
    // Variables A=1 and B=2 give "A=1", null, "B=2", null, and the line after the loop adds the
    // null that ends the block. An empty environment has no entry terminator, so it needs a second
    // null of its own.
    for (const auto& [name, value] : environment) block += Widen(name + "=" + value) + L'\0';
    block += L'\0';
    if (environment.empty()) block += L'\0';

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE outRead = nullptr;
    HANDLE outWrite = nullptr;
    HANDLE errRead = nullptr;
    HANDLE errWrite = nullptr;
    ProbeOutput output;
    if (!CreatePipe(&outRead, &outWrite, &inherited, 0) || !CreatePipe(&errRead, &errWrite, &inherited, 0)) {
        ADD_FAILURE() << "no pipe: " << GetLastError();
        return output;
    }
    // Both ends of each pipe were created inheritable, and CreateProcessW is told to pass on
    // inheritable handles. The read ends are taken out so that they stay with the parent alone.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    // With no separate application name, the system takes the program from the command line, so
    // the quotes keep a path with spaces together. The text is a local, writable string because
    // CreateProcessW may modify the buffer.
    std::wstring command = L"\"" + Widen(ORV_BOOTSTRAP_PROBE) + L"\"";
    PROCESS_INFORMATION process{};
    // CREATE_UNICODE_ENVIRONMENT is needed because the block holds wide characters; without the
    // flag it would be read as ANSI text.
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                        block.data(), nullptr, &startup, &process);
    // The parent's copies of the write ends must go before reading starts: while one is open the
    // pipe never ends, and ReadAll would wait forever after the child has exited.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (!started) {
        ADD_FAILURE() << "the probe did not start: " << GetLastError();
        CloseHandle(outRead);
        CloseHandle(errRead);
        return output;
    }
    // Standard error stays small, so reading standard output first cannot block the child.
    output.printed = ReadAll(outRead);
    output.errors = ReadAll(errRead);
    // The pipes can end slightly before the process does, and an exit code fetched too early would
    // be STILL_ACTIVE instead of the probe's own.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    output.exitCode = static_cast<int>(exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return output;
}

std::string CommonDataFolder() {
    wchar_t folder[MAX_PATH] = {};
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one. After a failure the text from the buffer is still returned.
    EXPECT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)));
    return Narrow(folder);
}

// The common data folder is the system's; the clean environment leaves it alone.
void UseCommonDataFolder(Environment&) {}

unsigned long ProcessNumber() { return GetCurrentProcessId(); }

// A folder with a non-ASCII name and its short form (ASCII), which the system makes up.
std::pair<std::string, std::string> NonAsciiFolderIn(const std::filesystem::path& parent) {
    const std::filesystem::path folder = parent / Widen("kam\xC3\xA9ra");
    std::filesystem::create_directories(folder);
    wchar_t shortForm[MAX_PATH] = {};
    EXPECT_NE(GetShortPathNameW(folder.c_str(), shortForm, MAX_PATH), 0U);
    return {Narrow(folder.wstring()), Narrow(shortForm)};
}
#else
const std::string kListSeparator = ":";
const std::string kPylonBin = "/bin/x64";
const std::string kGenICamBin = "/bin/Win64_x64";
const std::string kCacheBelowData = "/genicam/xml/cache";
const std::string kPylonRoot = "/opt/pylon";
const std::string kGenICamRoot = "/opt/genicam";
const std::string kPreviousPath = "/usr/bin:/bin";
const std::string kMissingNonAsciiRoot = "/nowhere/kam\xC3\xA9ra";
// ORV_BOOTSTRAP_TRACE=1 sends the trace to standard error; ORV_COMMON_APPDATA names the common
// data folder.
constexpr bool kTraceCanBeSwitchedOn = true;
constexpr bool kDataFolderCanBeMoved = true;

// Ends at end of file (0) or at an error (negative), and closes the descriptor it was given. End
// of file needs every write end closed, the parent's included.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// The probe made by fork and execve with exactly the given environment.
ProbeOutput LaunchProbe(const Environment& environment) {
    std::vector<std::string> entries;
    // All strings are stored before the first pointer is taken in the next loop. Growing the
    // vector moves the strings, which could leave earlier pointers dangling. The entries must also
    // outlive envp, which only points into them.
    for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int out[2];
    int err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The child puts the pipes in place of its standard output and standard error; these
        // descriptors survive execve, so the probe writes into them without knowing.
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        char probe[] = ORV_BOOTSTRAP_PROBE;
        char* argv[] = {probe, nullptr};
        execve(probe, argv, envp.data());
        // Reached only if execve failed. _exit skips the exit handlers and the flushing of buffers
        // copied from the test process, which would otherwise run or print twice. The 127 then
        // fails the exit-code check in RunProbe.
        _exit(127);
    }
    // Without this the parent would itself hold a write end open, and ReadAll would never see the
    // end of the pipe.
    close(out[1]);
    close(err[1]);
    ProbeOutput output;
    // Standard error stays small, so reading standard output first cannot block the child.
    output.printed = ReadAll(out[0]);
    output.errors = ReadAll(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit code, so it is given 128 plus the signal number, as
    // shells do: signal 11 becomes 139, which cannot pass for success.
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return output;
}

const std::string kDataFolder = "/srv/data";
std::string CommonDataFolder() { return kDataFolder; }
void UseCommonDataFolder(Environment& environment) { environment["ORV_COMMON_APPDATA"] = kDataFolder; }

unsigned long ProcessNumber() { return static_cast<unsigned long>(getpid()); }

// A non-ASCII name that leads to an existing ASCII folder, and that folder: its canonical form.
std::pair<std::string, std::string> NonAsciiFolderIn(const std::filesystem::path& parent) {
    // The target path is joined from the parent and not resolved, so it equals the canonical form
    // only if the parent contains no symbolic links itself.
    const std::filesystem::path target = parent / "pylon";
    std::filesystem::create_directories(target);
    const std::filesystem::path link = parent / "kam\xC3\xA9ra";
    std::filesystem::create_directory_symlink(target, link);
    return {link.string(), target.string()};
}
#endif

// Launches the probe and splits its output into lines. A bad exit code is recorded as a failure
// with the trace as its message, but parsing goes on, so the caller still gets whatever was
// printed.
ProbeResult RunProbe(const Environment& environment) {
    const ProbeOutput output = LaunchProbe(environment);
    ProbeResult result;
    result.trace = output.errors;
    EXPECT_EQ(output.exitCode, 0) << result.trace;
    const std::string& printed = output.printed;
    std::size_t start = 0;
    while (start < printed.size()) {
        const std::size_t end = printed.find('\n', start);
        std::string line = printed.substr(start, end - start);
        // The Windows C run-time writes "\r\n" for a newline on a text-mode stream; a '\r' left in
        // place would become part of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t equals = line.find('=');
        // Splits at the first '=', so "A=b=c" gives A the value "b=c". A line without one, such as
        // "PATH unset", is passed over and leaves no key.
        if (equals != std::string::npos) result.variables[line.substr(0, equals)] = line.substr(equals + 1);
        // A last line without a newline ends the loop here; adding 1 to npos would wrap to 0 and
        // start again from the beginning.
        start = end == std::string::npos ? printed.size() : end + 1;
    }
    return result;
}

std::string Joined(std::initializer_list<std::string> folders) {
    std::string list;
    for (const std::string& folder : folders) list += (list.empty() ? "" : kListSeparator) + folder;
    return list;
}

class BootstrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes that run at the same time out of each other's
        // folders. Tests within one process reuse the name, which works because TearDown removes
        // the folder after each.
        m_folder = std::filesystem::path(::testing::TempDir()) / ("bootstrap-" + std::to_string(ProcessNumber()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // The environment of a clean run: both roots, a previous PATH, the common data folder.
    static Environment CleanEnvironment() {
        Environment environment = {
            {"PYLON_ROOT", kPylonRoot}, {"PYLON_GENICAM_ROOT", kGenICamRoot}, {"PATH", kPreviousPath}};
        UseCommonDataFolder(environment);
        return environment;
    }

    std::filesystem::path m_folder;
};

TEST_F(BootstrapTest, CleanRunPutsPylonThenGenICamInFrontOfPath) {
    const ProbeResult result = RunProbe(CleanEnvironment());
    // Each step puts its folder in front of the PATH it finds. GenICam runs first and pylon
    // second, so pylon ends up foremost.
    EXPECT_EQ(result.variables.at("PATH"), Joined({kPylonRoot + kPylonBin, kGenICamRoot + kGenICamBin, kPreviousPath}));
    EXPECT_EQ(result.variables.at("GENICAM_ROOT_V2_3"), kGenICamRoot);
    EXPECT_EQ(result.variables.at("GENICAM_CACHE_V2_3"), CommonDataFolder() + kCacheBelowData);
    EXPECT_EQ(result.variables.at("GENICAM_LOCAL_ENVIRONMENT_IS_SETUP"), "YES");
    EXPECT_EQ(result.variables.at("PYLON_LOCAL_ENVIRONMENT_IS_SETUP"), "YES");
    EXPECT_EQ(result.trace, "") << "the trace is off";
}

TEST_F(BootstrapTest, TraceWhenSwitchedOn) {
    if (!kTraceCanBeSwitchedOn) GTEST_SKIP() << "the trace needs Scroll Lock on";
    auto environment = CleanEnvironment();
    environment["ORV_BOOTSTRAP_TRACE"] = "1";
    // The whole trace is compared, so the order of the steps is fixed too: PATH is set once by
    // GenICam and again by pylon on top of that result. The paths are written out, so they must
    // change together with the constants for this platform.
    EXPECT_EQ(RunProbe(environment).trace,
              "set GENICAM_ROOT_V2_3=/opt/genicam\n"
              "set PATH=/opt/genicam/bin/Win64_x64:/usr/bin:/bin\n"
              "set GENICAM_CACHE_V2_3=/srv/data/genicam/xml/cache\n"
              "set GENICAM_LOCAL_ENVIRONMENT_IS_SETUP=YES\n"
              "set PATH=/opt/pylon/bin/x64:/opt/genicam/bin/Win64_x64:/usr/bin:/bin\n"
              "set PYLON_LOCAL_ENVIRONMENT_IS_SETUP=YES\n");
}

TEST_F(BootstrapTest, MarkersLeaveTheEnvironmentAlone) {
    auto environment = CleanEnvironment();
    environment["GENICAM_LOCAL_ENVIRONMENT_IS_SETUP"] = "YES";
    // A value other than "YES" is used on purpose: the presence of the marker, not its value, is
    // what holds the step back.
    environment["PYLON_LOCAL_ENVIRONMENT_IS_SETUP"] = "MAYBE";
    environment["ORV_BOOTSTRAP_TRACE"] = "1";
    const ProbeResult result = RunProbe(environment);
    EXPECT_EQ(result.variables.at("PATH"), kPreviousPath);
    EXPECT_EQ(result.variables.count("GENICAM_ROOT_V2_3"), 0U);
    EXPECT_EQ(result.trace, "");
}

TEST_F(BootstrapTest, MissingVariables) {
    auto environment = CleanEnvironment();
    environment.erase("PYLON_GENICAM_ROOT");
    environment.erase("PATH");
    environment["ORV_BOOTSTRAP_TRACE"] = "1";
    const ProbeResult result = RunProbe(environment);
    // With no previous PATH the new one is the pylon folder alone, without a trailing separator.
    // The skipped GenICam step does not hold back the pylon step.
    EXPECT_EQ(result.variables.at("PATH"), kPylonRoot + kPylonBin);
    EXPECT_EQ(result.variables.count("GENICAM_LOCAL_ENVIRONMENT_IS_SETUP"), 0U);
    EXPECT_EQ(result.variables.at("PYLON_LOCAL_ENVIRONMENT_IS_SETUP"), "YES");
    if (kTraceCanBeSwitchedOn) {
        EXPECT_EQ(result.trace,
                  "Environment variable PYLON_GENICAM_ROOTis not set. Skipping GenICam bootstrapping.\n"
                  "set PATH=/opt/pylon/bin/x64\n"
                  "set PYLON_LOCAL_ENVIRONMENT_IS_SETUP=YES\n");
    }

    // With both roots gone neither step has anything to add, so PATH must not even be created.
    environment.erase("PYLON_ROOT");
    const ProbeResult neither = RunProbe(environment);
    EXPECT_EQ(neither.variables.count("PATH"), 0U);
    EXPECT_EQ(neither.variables.count("PYLON_LOCAL_ENVIRONMENT_IS_SETUP"), 0U);
}

TEST_F(BootstrapTest, NonAsciiRootsTakeTheirCanonicalForm) {
    const auto [longForm, canonicalForm] = NonAsciiFolderIn(m_folder);
    // If both forms were the same, the checks below could not tell which one was used, so the test
    // stops here.
    ASSERT_NE(longForm, canonicalForm);
    auto environment = CleanEnvironment();
    environment["PYLON_ROOT"] = longForm;
    const ProbeResult pylon = RunProbe(environment);
    EXPECT_EQ(pylon.variables.at("PYLON_ROOT"), canonicalForm);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    // PYLON_ROOT itself is rewritten to the canonical form, while PATH keeps the form that was
    // passed in.
    EXPECT_EQ(pylon.variables.at("PATH").rfind(longForm + kPylonBin + kListSeparator, 0), 0U)
        << "the long form goes to PATH";

    environment = CleanEnvironment();
    environment["PYLON_GENICAM_ROOT"] = longForm;
    const ProbeResult genicam = RunProbe(environment);
    // The opposite of the pylon case: the input variable stays as it was, while GENICAM_ROOT_V2_3
    // and the PATH entry take the canonical form. The separators on both sides show that the entry
    // is a whole one between two others.
    EXPECT_EQ(genicam.variables.at("PYLON_GENICAM_ROOT"), longForm);
    EXPECT_EQ(genicam.variables.at("GENICAM_ROOT_V2_3"), canonicalForm);
    EXPECT_NE(genicam.variables.at("PATH").find(kListSeparator + canonicalForm + kGenICamBin + kListSeparator),
              std::string::npos);
}

TEST_F(BootstrapTest, NonAsciiPathsThatDoNotExistSkipTheirStep) {
    auto environment = CleanEnvironment();
    environment["PYLON_ROOT"] = kMissingNonAsciiRoot;
    environment["ORV_BOOTSTRAP_TRACE"] = "1";
    const ProbeResult pylon = RunProbe(environment);
    EXPECT_EQ(pylon.variables.count("PYLON_LOCAL_ENVIRONMENT_IS_SETUP"), 0U);
    EXPECT_EQ(pylon.variables.at("PYLON_ROOT"), kMissingNonAsciiRoot);
    if (kTraceCanBeSwitchedOn) {
        // Searched for and not compared as a whole, because the GenICam root is still set and its
        // step writes lines of its own to the trace.
        EXPECT_NE(pylon.trace.find("Unable to get short path of PYLON_ROOT. Skipping pylon bootstrapping.\n"),
                  std::string::npos);
    }
    if (kDataFolderCanBeMoved) {
        environment["ORV_COMMON_APPDATA"] = "/nowhere/d\xC3\xA4ten";
        const ProbeResult data = RunProbe(environment);
        EXPECT_EQ(data.variables.count("GENICAM_CACHE_V2_3"), 0U);
        // A step that starts but cannot set one of its variables ends with the marker "MAYBE"; a
        // step that is skipped outright, like pylon above, leaves no marker.
        EXPECT_EQ(data.variables.at("GENICAM_LOCAL_ENVIRONMENT_IS_SETUP"), "MAYBE");
        EXPECT_NE(data.trace.find("Unable to get short path of GENICAM_CACHE_V2_3. Skipping initialization of "
                                  "environment variable.\n"),
                  std::string::npos);
    }
}

TEST_F(BootstrapTest, PathTooLongStaysUnchanged) {
    auto environment = CleanEnvironment();
    // Leaves pylon as the only step that would touch PATH.
    environment.erase("PYLON_GENICAM_ROOT");
    // 32767 characters is the Windows limit for a variable. The 32757 used here fit, but
    // "/opt/pylon/bin/x64" and a separator add 19, giving 32776 (32778 with the Windows folder),
    // so the longer PATH must be refused and the old one kept whole.
    const std::string longPath(32767 - 10, 'p');
    environment["PATH"] = longPath;
    const ProbeResult result = RunProbe(environment);
    EXPECT_EQ(result.variables.at("PATH"), longPath);
    EXPECT_EQ(result.variables.at("PYLON_LOCAL_ENVIRONMENT_IS_SETUP"), "MAYBE");
}

}  // namespace
