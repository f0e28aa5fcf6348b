// The load-time environment set-up, run in child processes with prepared environments
// (it acts while the library loads, so each case needs a process of its own).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Each test builds a map of environment variables, starts the probe program with exactly that
// environment and compares what the probe then sees with what the set-up should have made of it.
// RunProbe turns the probe's standard output into a map and keeps its standard error as the trace.
// A variable that the probe reports as unset is missing from the map, so tests use count for
// absence and at for a value. Nothing is inherited from the test process, so a case depends only
// on the variables it lists and on the folders the fixture creates.
struct ProbeResult {
    std::map<std::string, std::string> variables;  // set variables only
    std::string trace;                             // what the child wrote to standard error
};

// Reads until end of file or an error and then closes the descriptor, so the caller must not use
// it again. End of file comes only when no process holds the write end any more.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// Failed expectations here do not stop the run; they mark the calling test as failed and the
// result is still returned.
ProbeResult RunProbe(const std::map<std::string, std::string>& environment) {
    std::vector<std::string> entries;
    for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    // The pointers lead into the strings of entries, so that vector must be complete before this
    // loop and stay unchanged until execve.
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int out[2];
    int err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    const pid_t child = fork();
    // The child sends its standard output and standard error into the two pipes before the probe
    // replaces it.
    if (child == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        char probe[] = ORV_BOOTSTRAP_PROBE;
        char* argv[] = {probe, nullptr};
        execve(probe, argv, envp.data());
        // Reached only if execve fails. _exit skips the exit handlers and buffers copied from the
        // test process, and status 127 makes the exit check in the parent fail.
        _exit(127);
    }
    // Without closing its own write ends the parent would never see end of file, and ReadAll would
    // block.
    close(out[1]);
    close(err[1]);
    ProbeResult result;
    // Standard error stays small, so reading standard output first cannot block the child.
    const std::string printed = ReadAll(out[0]);
    result.trace = ReadAll(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << result.trace;
    std::size_t start = 0;
    while (start < printed.size()) {
        const std::size_t end = printed.find('\n', start);
        // If the last line has no newline, end is npos and the length is cut to the rest of the
        // text.
        const std::string line = printed.substr(start, end - start);
        const std::size_t equals = line.find('=');
        // Splitting at the first equals sign keeps later ones in the value. An "unset" line has
        // none and adds no entry.
        if (equals != std::string::npos) result.variables[line.substr(0, equals)] = line.substr(equals + 1);
        start = end == std::string::npos ? printed.size() : end + 1;
    }
    return result;
}

class BootstrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_folder = std::filesystem::path(::testing::TempDir()) / ("bootstrap-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
    }
    // Symbolic links are removed as links; their targets are not followed.
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // The environment of a clean run: both roots, a previous PATH, a data folder of our own.
    std::map<std::string, std::string> CleanEnvironment() const {
        return {{"PYLON_ROOT", "/opt/pylon"},
                {"PYLON_GENICAM_ROOT", "/opt/genicam"},
                {"PATH", "/usr/bin:/bin"},
                {"ORV_COMMON_APPDATA", "/srv/data"}};
    }

    std::string MakeFolder(const std::string& name) const {
        const std::filesystem::path folder = m_folder / name;
        std::filesystem::create_directories(folder);
        return folder.string();
    }

    // A non-ASCII name that leads to an existing ASCII folder, so its canonical form differs.
    std::string NonAsciiLinkTo(const std::string& target) const {
        // The two escaped bytes are the UTF-8 form of one accented letter. The name is fixed, so a
        // second call in the same test would throw because the link exists.
        const std::filesystem::path link = m_folder / "kam\xC3\xA9ra";
        std::filesystem::create_directory_symlink(target, link);
        return link.string();
    }

    std::filesystem::path m_folder;
};

TEST_F(BootstrapTest, CleanRunPutsPylonThenGenICamInFrontOfPath) {
    const ProbeResult result = RunProbe(CleanEnvironment());
    // GenICam is put in front first and pylon after it, so pylon ends up leading.
    EXPECT_EQ(result.variables.at("PATH"), "/opt/pylon/bin/x64:/opt/genicam/bin/Win64_x64:/usr/bin:/bin");
    EXPECT_EQ(result.variables.at("GENICAM_ROOT_V2_3"), "/opt/genicam");
    EXPECT_EQ(result.variables.at("GENICAM_CACHE_V2_3"), "/srv/data/genicam/xml/cache");
    EXPECT_EQ(result.variables.at("GENICAM_LOCAL_ENVIRONMENT_IS_SETUP"), "YES");
    EXPECT_EQ(result.variables.at("PYLON_LOCAL_ENVIRONMENT_IS_SETUP"), "YES");
    EXPECT_EQ(result.trace, "") << "the trace is off";
}

TEST_F(BootstrapTest, TraceWhenSwitchedOn) {
    auto environment = CleanEnvironment();
    environment["ORV_BOOTSTRAP_TRACE"] = "1";
    // Comparing the whole trace also fixes the order of the steps: PATH is written twice, once for
    // each root, and each marker is set last in its group.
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
    // A marker counts by being there: "MAYBE" blocks the set-up just as "YES" does.
    environment["PYLON_LOCAL_ENVIRONMENT_IS_SETUP"] = "MAYBE";
    environment["ORV_BOOTSTRAP_TRACE"] = "1";
    const ProbeResult result = RunProbe(environment);
    EXPECT_EQ(result.variables.at("PATH"), "/usr/bin:/bin");
    EXPECT_EQ(result.variables.count("GENICAM_ROOT_V2_3"), 0U);
    EXPECT_EQ(result.trace, "");
}

TEST_F(BootstrapTest, MissingVariables) {
    auto environment = CleanEnvironment();
    environment.erase("PYLON_GENICAM_ROOT");
    environment.erase("PATH");
    environment["ORV_BOOTSTRAP_TRACE"] = "1";
    const ProbeResult result = RunProbe(environment);
    // With no previous PATH the new value has no trailing colon, which a shell would read as the
    // current folder.
    EXPECT_EQ(result.variables.at("PATH"), "/opt/pylon/bin/x64");
    EXPECT_EQ(result.variables.count("GENICAM_LOCAL_ENVIRONMENT_IS_SETUP"), 0U);
    EXPECT_EQ(result.variables.at("PYLON_LOCAL_ENVIRONMENT_IS_SETUP"), "YES");
    EXPECT_EQ(result.trace,
              "Environment variable PYLON_GENICAM_ROOTis not set. Skipping GenICam bootstrapping.\n"
              "set PATH=/opt/pylon/bin/x64\n"
              "set PYLON_LOCAL_ENVIRONMENT_IS_SETUP=YES\n");

    // With both roots gone no step has anything to add, so PATH is not even created.
    environment.erase("PYLON_ROOT");
    const ProbeResult neither = RunProbe(environment);
    EXPECT_EQ(neither.variables.count("PATH"), 0U);
    EXPECT_EQ(neither.variables.count("PYLON_LOCAL_ENVIRONMENT_IS_SETUP"), 0U);
}

TEST_F(BootstrapTest, NonAsciiRootsTakeTheirCanonicalForm) {
    const std::string pylonFolder = MakeFolder("pylon");
    const std::string pylonRoot = NonAsciiLinkTo(pylonFolder);
    auto environment = CleanEnvironment();
    environment["PYLON_ROOT"] = pylonRoot;
    const ProbeResult pylon = RunProbe(environment);
    EXPECT_EQ(pylon.variables.at("PYLON_ROOT"), pylonFolder);
    // rfind with position 0 tests for a prefix. PYLON_ROOT itself is rewritten to the target
    // folder, yet PATH keeps the link's name.
    EXPECT_EQ(pylon.variables.at("PATH").rfind(pylonRoot + "/bin/x64:", 0), 0U) << "the long form goes to PATH";

    environment = CleanEnvironment();
    environment["PYLON_GENICAM_ROOT"] = pylonRoot;
    const ProbeResult genicam = RunProbe(environment);
    // Here it is the other way round: the input variable stays as given, and the derived root and
    // PATH take the target folder.
    EXPECT_EQ(genicam.variables.at("PYLON_GENICAM_ROOT"), pylonRoot);
    EXPECT_EQ(genicam.variables.at("GENICAM_ROOT_V2_3"), pylonFolder);
    EXPECT_NE(genicam.variables.at("PATH").find(":" + pylonFolder + "/bin/Win64_x64:"), std::string::npos);
}

TEST_F(BootstrapTest, NonAsciiPathsThatDoNotExistSkipTheirStep) {
    auto environment = CleanEnvironment();
    environment["PYLON_ROOT"] = "/nowhere/kam\xC3\xA9ra";
    environment["ORV_COMMON_APPDATA"] = "/nowhere/d\xC3\xA4ten";
    environment["ORV_BOOTSTRAP_TRACE"] = "1";
    const ProbeResult result = RunProbe(environment);
    // A root that cannot be resolved leaves the pylon marker unset, while a failed cache folder
    // only lowers the GenICam marker to "MAYBE".
    EXPECT_EQ(result.variables.count("PYLON_LOCAL_ENVIRONMENT_IS_SETUP"), 0U);
    EXPECT_EQ(result.variables.count("GENICAM_CACHE_V2_3"), 0U);
    EXPECT_EQ(result.variables.at("GENICAM_LOCAL_ENVIRONMENT_IS_SETUP"), "MAYBE");
    EXPECT_NE(result.trace.find("Unable to get short path of GENICAM_CACHE_V2_3. Skipping initialization of "
                                "environment variable.\n"),
              std::string::npos);
    EXPECT_NE(result.trace.find("Unable to get short path of PYLON_ROOT. Skipping pylon bootstrapping.\n"),
              std::string::npos);
}

TEST_F(BootstrapTest, PathTooLongStaysUnchanged) {
    auto environment = CleanEnvironment();
    environment.erase("PYLON_GENICAM_ROOT");
    // The old value has 32757 characters and "/opt/pylon/bin/x64:" adds 19, which makes 32776 and
    // so passes 32767. Dropping the GenICam root leaves pylon as the only step that touches PATH.
    const std::string longPath(32767 - 10, 'p');
    environment["PATH"] = longPath;
    const ProbeResult result = RunProbe(environment);
    EXPECT_EQ(result.variables.at("PATH"), longPath);
    EXPECT_EQ(result.variables.at("PYLON_LOCAL_ENVIRONMENT_IS_SETUP"), "MAYBE");
}

}  // namespace
