// orvcam _complete: the words the shell completion offers, taken from the program's own
// parsers and feature table so that the completion follows the program it completes. Hidden
// from --help; it touches no camera and no SDK.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "commands/commands.h"
#include "errors.h"
#include "featuretable.h"

namespace OrvCam {
namespace {

using Words = std::vector<std::string>;

void Add(Words& words, const std::string& word) {
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
}

std::vector<CLI::App*> VisibleCommands(CLI::App& app) {
    return app.get_subcommands([](const CLI::App* command) { return !command->get_group().empty(); });
}

CLI::App& CommandNamed(CLI::App& app, const std::string& name) {
    for (CLI::App* command : VisibleCommands(app)) {
        if (command->check_name(name)) return *command;
    }
    throw UsageError("unknown command '" + name + "'");
}

// Its names, "--count" and "-n"; one taking a value ends in "=" ("--count=").
void AddOptionNames(Words& words, const CLI::App& parser) {
    for (const CLI::Option* option : parser.get_options()) {
        if (option->get_positional()) continue;
        const char* value = option->get_expected_min() > 0 ? "=" : "";
        for (const std::string& name : option->get_lnames()) Add(words, std::string("--").append(name).append(value));
        for (const std::string& name : option->get_snames()) Add(words, std::string("-").append(name).append(value));
    }
}

// The fixed choices CLI11 shows in an option's type, "TEXT:{png,pgm,raw}".
void AddChoices(Words& words, const CLI::Option& option) {
    const std::string type = option.get_type_name();
    const std::size_t open = type.find('{');
    const std::size_t close = type.find('}', open);
    if (open == std::string::npos || close == std::string::npos) return;
    std::string word;
    for (const char character : type.substr(open + 1, close - open - 1)) {
        if (character != ',') {
            word += character;
            continue;
        }
        Add(words, word);
        word.clear();
    }
    Add(words, word);
}

const Feature& FeatureNamed(const std::string& name) {
    for (const Feature& feature : FeatureTable()) {
        if (feature.name == name) return feature;
    }
    throw UsageError("unknown feature '" + name + "'");
}

int RunComplete(CLI::App& app, const std::vector<std::string>& request) {
    const std::string& what = request[0];
    const std::string first = request.size() > 1 ? request[1] : "";
    Words words;
    if (what == "commands") {
        for (const CLI::App* command : VisibleCommands(app)) Add(words, command->get_name());
    } else if (what == "options") {
        AddOptionNames(words, app);
        if (!first.empty()) AddOptionNames(words, CommandNamed(app, first));
    } else if (what == "choices" && !first.empty()) {
        // of the named option, or of the command's positional arguments
        const CLI::App& command = CommandNamed(app, first);
        for (const CLI::Option* option : command.get_options()) {
            const bool asked = request.size() > 2 ? option->check_name(request[2]) : option->get_positional();
            if (asked) AddChoices(words, *option);
        }
    } else if (what == "features" || what == "settable") {
        for (const Feature& feature : FeatureTable()) {
            if (what == "features" || feature.IsSettable()) Add(words, feature.name);
        }
    } else if (what == "values" && !first.empty()) {
        const Feature& feature = FeatureNamed(first);
        for (std::size_t i = 0; i < feature.vocabularySize; ++i) Add(words, feature.vocabulary[i].name);
        if (feature.kind == FeatureKind::Boolean) {
            Add(words, "true");
            Add(words, "false");
        }
    } else {
        throw UsageError(
            "_complete takes commands, options [COMMAND], choices COMMAND [OPTION], features, "
            "settable or values FEATURE");
    }
    for (const std::string& word : words) std::printf("%s\n", word.c_str());
    return kExitSuccess;
}

}  // namespace

Command AddCompleteCommand(CLI::App& app) {
    CLI::App* parser = app.add_subcommand("_complete", "The words for the shell completion");
    parser->group("");  // hidden: for the completion script, not for users
    auto request = std::make_shared<std::vector<std::string>>();
    parser->add_option("REQUEST", *request)->required();
    return {parser, [&app, request] { return RunComplete(app, *request); }};
}

}  // namespace OrvCam
