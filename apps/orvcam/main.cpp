// orvcam: list, inspect, grab from and measure cameras through the library.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "commands/commands.h"
#include "discoveryhint.h"
#include "errors.h"
#include "system/system.h"

namespace {

// The first word that is neither an option nor the value of --gige: the subcommand's place.
const char* CommandWord(int argc, char** argv) {
    // Skips the separate value of --gige, so "--gige off list" yields "list". The form --gige=off
    // is one word starting with a dash and needs no skip, and --emulate takes its value only after
    // an equals sign.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gige") == 0) {
            ++i;
            continue;
        }
        if (argv[i][0] != '-') return argv[i];
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"orvcam - list, inspect, grab from and measure cameras through the OrvPylonWrapper3x library"};
    app.name("orvcam");
    // Options are "--name" alone: on Windows CLI11 would take "/name" for an option too, and so
    // refuse a file given as "/folder/file" (a path on the current drive). Subcommands inherit it.
    app.allow_windows_style_options(false);
    app.require_subcommand(1);
    app.fallthrough();  // the global options may follow the subcommand too

    std::string emulate;
    std::string gige;
    bool verbose = false;
    bool debug = false;
    app.set_version_flag("--version", std::string("orvcam ") + ORVCAM_VERSION);
    app.add_flag("--emulate{default}", emulate,
                 "Use emulated cameras for this run: the built-in set, or --emulate=FILE for a JSON description")
        ->option_text("[=FILE]");
    app.add_option("--gige", gige,
                   "GigE Vision discovery for this run: off, all, or interface names and camera IPv4 addresses "
                   "separated by commas (as ORV_GIGE_DISCOVERY)")
        ->option_text("SCOPE")
        ->check(OrvCam::GigEScopeValidator());
    app.add_flag("-v,--verbose", verbose, "Add the source location to error messages");
    app.add_flag("--debug", debug, "Write the SDK call trace to standard error (as ORV_SDK_TRACE=-)");
    app.footer(
        "Exit codes: 0 success, 1 camera error, 2 usage error, 3 no camera found (or none with the NAME or\n"
        "serial number asked for: every command but list and language), 130 interrupted (grab, bench).\n"
        "Examples:\n"
        "  orvcam list\n"
        "  orvcam info \"Line Camera\" --json\n"
        "  orvcam get \"Line Camera\" Width\n"
        "  orvcam set \"Line Camera\" Width=640 Height=480\n"
        "  orvcam save \"Line Camera\" line.json\n"
        "  orvcam load \"Line Camera\" line.json\n"
        "  orvcam grab --count 10 --out images --set PixelFormat=Mono8\n"
        "  orvcam bench --seconds 5\n"
        "  orvcam language de\n"
        "  orvcam --emulate list\n"
        "  orvcam --gige=192.168.0.10 list\n"
        "Run orvcam SUBCOMMAND --help for the options of each.");

    const std::vector<OrvCam::Command> commands = {
        OrvCam::AddListCommand(app),     OrvCam::AddInfoCommand(app),     OrvCam::AddGetCommand(app),
        OrvCam::AddSetCommand(app),      OrvCam::AddExecuteCommand(app),  OrvCam::AddSaveCommand(app),
        OrvCam::AddLoadCommand(app),     OrvCam::AddGrabCommand(app),     OrvCam::AddBenchCommand(app),
        OrvCam::AddLanguageCommand(app), OrvCam::AddCompleteCommand(app),
    };

    // CLI11 would call it an unexpected argument.
    if (const char* word = CommandWord(argc, argv)) {
        const bool known = std::any_of(commands.begin(), commands.end(), [word](const OrvCam::Command& command) {
            return command.parser->check_name(word);
        });
        if (!known) {
            OrvCam::PrintMessage(std::string("unknown command '") + word + "'");
            std::fputs("Run with --help for the commands.\n", stderr);
            return OrvCam::kExitUsageError;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? OrvCam::kExitSuccess : OrvCam::kExitUsageError;
    }

    // Read by the SDK when it first initialises, which no command has done yet.
    if (!emulate.empty()) OrvCam::System::SetEnvironmentVariable("ORV_CAMERA_EMULATION", emulate);
    if (!gige.empty()) OrvCam::System::SetEnvironmentVariable("ORV_GIGE_DISCOVERY", gige);
    if (debug) OrvCam::System::SetEnvironmentVariable("ORV_SDK_TRACE", "-");

    for (const OrvCam::Command& command : commands) {
        if (!command.parser->parsed()) continue;
        try {
            return command.run();
        } catch (...) {
            return OrvCam::ReportCurrentException(verbose);
        }
    }
    return OrvCam::kExitUsageError;
}
