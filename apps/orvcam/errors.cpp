/*
 * Prints the tool's messages on standard error and turns the exception being handled into an exit
 * code. The exception is thrown again inside one function and sorted by type there, so a catch
 * block elsewhere needs just one call. Single messages go through PrintMessage, which escapes
 * them; text of several lines is printed by other means.
 */
#include "errors.h"

#include <cinttypes>
#include <cstdio>
#include <exception>

#include "orvpylonwrapper3x/orvexception.h"
#include "runtimehint.h"
#include "textoutput.h"

namespace OrvCam {
namespace {

// The location comes as "Function: ...   \nFile: ...   \nLine: n": one indented line each.
void PrintSource(const std::wstring& source) {
    std::string text = ToUtf8(source);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // line is erased and then skipped.
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) std::fprintf(stderr, "  %s\n", Printable(line).c_str());
        start = end + 1;
    }
}

}  // namespace

void PrintMessage(const std::string& text) { std::fprintf(stderr, "orvcam: %s\n", Printable(text).c_str()); }

void PrintHint(const std::string& hint) { PrintMessage("hint: " + hint); }

CommandFailed FeatureNotImplemented(const std::string& feature) {
    return CommandFailed("the camera does not implement " + feature);
}

std::string DescribeException(const Orvane::COrvException& error) {
    return ToUtf8(error.GetMessage().empty() ? error.GetDescription() : error.GetMessage());
}

int ReportCurrentException(bool verbose) {
    try {
        // Throwing again works only while an exception is being handled; otherwise this ends the
        // program through std::terminate.
        throw;
    } catch (const Orvane::COrvException& error) {
        // "0x", eight digits and the terminator take 11 of the 16 characters.
        char code[16];
        std::snprintf(code, sizeof code, "0x%08" PRIX32, static_cast<std::uint32_t>(error.GetCode()));
        PrintMessage(std::string("error ") + code + ": " + DescribeException(error));
        if (verbose && error.HasSource()) PrintSource(error.GetSource());
        if (static_cast<std::uint32_t>(error.GetCode()) == kDriverNotFoundCode) PrintHint(RuntimeSearchHint());
        return kExitCameraError;
    } catch (const UsageError& error) {
        PrintMessage(error.what());
        std::fputs("Run with --help for more information.\n", stderr);
        return kExitUsageError;
    } catch (const NoCameraFound& error) {
        PrintMessage(error.what());
        // The table is written directly because PrintMessage would escape its newlines.
        std::fputs(error.Table().c_str(), stderr);
        if (!error.Hint().empty()) PrintHint(error.Hint());
        return kExitNoCamera;
    } catch (const std::exception& error) {
        PrintMessage(error.what());
        return kExitCameraError;
    } catch (...) {
        PrintMessage("unknown failure");
        return kExitCameraError;
    }
}

}  // namespace OrvCam
