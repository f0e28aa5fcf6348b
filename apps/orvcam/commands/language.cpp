// orvcam language: the language of the library's messages, as stored for the user.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "commands/commands.h"
#include "errors.h"
#include "orvpylonwrapper3x/orvlanguage.h"

namespace OrvCam {
namespace {

constexpr std::uint32_t kGerman = 1031;
constexpr std::uint32_t kEnglish = 1033;
constexpr std::uint32_t kPrimaryGerman = 0x07;

// The library's rule: the stored id, else the user's locale (LC_ALL, LC_MESSAGES, LANG, the
// first that is set); German for a German id or "de...", English for everything else.
bool IsGermanInEffect(std::uint32_t stored) {
    if (stored != 0) return (stored & 0x3FF) == kPrimaryGerman;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): written only at start
        if (value && *value) return std::strncmp(value, "de", 2) == 0;
    }
    return false;
}

int RunLanguage(const std::string& choice) {
    if (choice.empty()) {
        const std::uint32_t stored = Orvane::GetStoredLanguage();
        const std::string storedText = stored == 0 ? "auto" : std::to_string(stored);
        std::printf("Stored LCID: %s\n", storedText.c_str());
        std::printf("Language in effect: %s\n", IsGermanInEffect(stored) ? "German (de)" : "English (en)");
        return kExitSuccess;
    }
    const std::uint32_t lcid = choice == "de" ? kGerman : choice == "en" ? kEnglish : 0;
    Orvane::StoreLanguage(lcid);
    std::printf("Stored LCID: %s\n", lcid == 0 ? "auto" : std::to_string(lcid).c_str());
    return kExitSuccess;
}

}  // namespace

Command AddLanguageCommand(CLI::App& app) {
    CLI::App* parser = app.add_subcommand(
        "language", "Show or choose the language of the library's messages for this user (programs started later)");
    auto choice = std::make_shared<std::string>();
    parser->add_option("LANGUAGE", *choice, "de stores German (1031), en English (1033), auto removes the setting")
        ->check(CLI::IsMember({"de", "en", "auto"}));
    parser->footer(
        "Without LANGUAGE: the stored LCID (or auto) and the language in effect.\n"
        "Examples:\n  orvcam language\n  orvcam language de\n  orvcam language auto");
    return {parser, [choice] { return RunLanguage(*choice); }};
}

}  // namespace OrvCam
