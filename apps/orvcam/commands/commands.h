// The subcommands of orvcam, one file each. Each adds its parser to the application and
// returns what runs when it is chosen; that returns the exit code or throws (see errors.h).
#pragma once

#include <functional>

namespace CLI {
class App;
}

namespace OrvCam {

struct Command {
    CLI::App* parser;
    std::function<int()> run;
};

Command AddListCommand(CLI::App& app);
Command AddInfoCommand(CLI::App& app);
Command AddGrabCommand(CLI::App& app);
Command AddBenchCommand(CLI::App& app);
Command AddGetCommand(CLI::App& app);
Command AddSetCommand(CLI::App& app);
Command AddExecuteCommand(CLI::App& app);
Command AddSaveCommand(CLI::App& app);
Command AddLoadCommand(CLI::App& app);
Command AddLanguageCommand(CLI::App& app);
Command AddCompleteCommand(CLI::App& app);  // hidden: the words for the shell completion

}  // namespace OrvCam
