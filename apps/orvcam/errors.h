// The ways a command ends, their exit codes, and the one place that prints a failure.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace Orvane {
class COrvException;
}

namespace OrvCam {

enum ExitCode : int {
    kExitSuccess = 0,
    kExitCameraError = 1,
    kExitUsageError = 2,
    kExitNoCamera = 3,
    kExitInterrupted = 130,  // the shells' code for a run ended by Ctrl-C
};

// Wrong input on the command line found after parsing (an unknown feature, a bad value).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// DetectCamera found no camera; the hint says why when there is none at all, the table (lines
// that end in a newline) shows the cameras there are.
class NoCameraFound : public std::runtime_error {
public:
    NoCameraFound(const std::string& text, std::string hint, std::string table = {})
        : std::runtime_error(text), m_hint(std::move(hint)), m_table(std::move(table)) {}
    const std::string& Hint() const { return m_hint; }
    const std::string& Table() const { return m_table; }

private:
    std::string m_hint;
    std::string m_table;
};

// A failure of the tool's own work that is no exception of the library (a file that cannot be
// written, images that did not arrive); it ends the command like a camera error.
class CommandFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The camera lacks the feature a command names: get and set say it alike.
CommandFailed FeatureNotImplemented(const std::string& feature);

// The text users see for a module exception: its message when arguments were filled in,
// else its description (UTF-8).
std::string DescribeException(const Orvane::COrvException& error);

// "orvcam: " and the text as one line on standard error, its control characters escaped
// (Printable): the way every message of the tool reaches standard error.
void PrintMessage(const std::string& text);

// "orvcam: hint: ..." on standard error.
void PrintHint(const std::string& hint);

// Prints the exception being handled to standard error and returns its exit code. Call it
// only inside a catch block.
int ReportCurrentException(bool verbose);

}  // namespace OrvCam
