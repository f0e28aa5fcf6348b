// String-table entries in the configured language: a cache per language and id in front of a
// search of the own module and then of the other modules of the process.
#include "tools/common/text/stringresource.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>

#include "platform/locale.h"
#include "platform/threadslot.h"
#include "tools/common/diagnostics/orvlocation.h"
#include "tools/common/system/language.h"
#include "tools/common/system/module.h"
#include "tools/common/system/paths.h"
#include "tools/common/text/orvtext.h"
#include "tools/common/text/stringresourcesearch.h"
#include "tools/common/text/stringtablereader.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::Text {
namespace {

constexpr std::uint32_t kFirstStringId = 1;
constexpr std::uint32_t kStringIdLimit = 0x10000;
constexpr std::uint16_t kPrimaryLanguageGerman = 0x07;
constexpr std::size_t kMfcNameStemLength = 6;
constexpr const wchar_t* kNotFoundTemplate =
    L"Resource string %1 not found for locale '%2'.\n\nNone of these loaded modules contains this string resource:\n%3";
// The text services' errors are located in their one file, as logs have always named it.
constexpr const char* kTextServicesFile = "tools/common/text/orvtext";

// Filled at load and never cleared. Reads take the shared side, so that cached lookups on
// many threads do not wait for each other; the search runs outside the lock.
struct StringCache {
    std::shared_mutex lock;
    std::map<std::uint16_t, std::unordered_map<std::int32_t, std::wstring>> texts;
};

StringCache& TheStringCache() {
    static StringCache cache;
    return cache;
}

// The texts this thread was served. A found text is not changed afterwards, so a thread
// answers its repeated lookups here: the shared side of the lock still writes the lock's
// reader count, a cache line that all reading threads would otherwise pass between them.
// Kept in a thread slot of the platform's, not in a thread_local object (threadslot.h says
// why); null when the system can keep none, and the lookups then go to the shared cache.
using ServedTexts = std::unordered_map<std::uint32_t, std::wstring>;

ServedTexts* TheServedTexts() {
    static Platform::ThreadSlot slot([](void* texts) { delete static_cast<ServedTexts*>(texts); });
    if (void* texts = slot.Get()) return static_cast<ServedTexts*>(texts);
    auto texts = std::make_unique<ServedTexts>();
    if (!slot.Set(texts.get())) return nullptr;
    return texts.release();
}

std::uint32_t ServedTextKey(std::uint16_t language, std::uint32_t id) {
    return (static_cast<std::uint32_t>(language) << 16) | id;
}

const std::wstring& RememberServed(std::uint16_t language, std::uint32_t id, const std::wstring& text) {
    ServedTexts* served = TheServedTexts();
    if (served == nullptr) return text;
    return served->insert_or_assign(ServedTextKey(language, id), text).first->second;
}

// The languages whose MFC satellite was loaded; 0 is a free slot. Atomic because the first
// searches of a language may run on several threads at once.
std::array<std::atomic<std::uint16_t>, 16> g_preparedLanguages{};

// Loads the satellite once per language while slots are free, and on every search for a
// language that finds all slots taken.
void PrepareLanguage(std::uint16_t language) {
    for (std::atomic<std::uint16_t>& slot : g_preparedLanguages) {
        std::uint16_t held = slot.load();
        if (held == 0 && slot.compare_exchange_strong(held, language)) {
            LoadMfcLanguageModule(language);
            return;
        }
        if (held == language) return;
    }
    LoadMfcLanguageModule(language);
}

bool IsValidStringId(std::uint32_t id) { return id >= kFirstStringId && id < kStringIdLimit; }

const char kOwnModuleMarker = 0;

std::wstring JoinNames(const std::vector<std::wstring>& names) {
    std::wstring joined;
    for (const std::wstring& name : names) {
        if (!joined.empty()) joined += L"; ";
        joined += name;
    }
    return joined;
}

// The modules the search looked at: the own module first, then (unless only the own module
// was searched) the other listed modules with a string table, with MfcModules the MFC ones.
std::vector<Platform::ModuleHandle> SearchedModules(LoadStringMode mode) {
    const Platform::ModuleHandle own = GetOwnModule();
    std::vector<Platform::ModuleHandle> searched{own};
    if (mode == LoadStringMode::OwnModule) return searched;
    for (const Platform::ModuleHandle module : Module::GetLoadedModules(false)) {
        if (module == own || (mode == LoadStringMode::MfcModules && !IsMfcModule(module))) continue;
        if (HasStringTable(module)) searched.push_back(module);
    }
    return searched;
}

[[noreturn]] void ThrowNotFound(std::uint32_t id, std::uint32_t locale, LoadStringMode mode) {
    const std::wstring idText = FormatString(L"%d", static_cast<std::int32_t>(id));
    const std::wstring localeName = GetLocaleName(locale);
    const std::wstring moduleNames = JoinNames(Module::GetModuleNames(SearchedModules(mode)));
    COrvException error = COrvException::MakeAssertion(kNotFoundTemplate);
    error.SetSource(ORV_LOCATION_IN(kTextServicesFile, "Orvane::Text::LoadStringResource"));
    error.SetArguments(idText.c_str(), localeName.c_str(), moduleNames.c_str(), L"", L"");
    error.Throw();
}

}  // namespace

Platform::ModuleHandle GetOwnModule() {
    static const Platform::ModuleHandle ownModule = Platform::ModuleFromAddress(&kOwnModuleMarker);
    return ownModule;
}

void PrepareStringResources() {
    static_cast<void>(GetCachedStringResource(0, std::wstring(), kNeutralLanguage, LoadStringMode::OwnModule));
}

std::wstring LoadStringResource(std::uint32_t id, LoadStringMode mode) {
    const std::uint32_t locale = ResolveLanguage(kNeutralLanguage);
    std::wstring text = GetCachedStringResource(id, std::wstring(), static_cast<std::uint16_t>(locale), mode);
    if (text.empty()) ThrowNotFound(id, locale, mode);
    return text;
}

std::wstring GetCachedStringResource(std::uint32_t id, const std::wstring& defaultText, std::uint16_t language,
                                     LoadStringMode mode) {
    StringCache& cache = TheStringCache();
    if (!IsValidStringId(id)) return defaultText;
    const auto resolved = static_cast<std::uint16_t>(ResolveLanguage(language));
    if (const ServedTexts* served = TheServedTexts()) {
        const auto text = served->find(ServedTextKey(resolved, id));
        if (text != served->end()) return text->second;
    }

    const auto key = static_cast<std::int32_t>(id);
    {
        const std::shared_lock<std::shared_mutex> readLock(cache.lock);
        const auto languageTexts = cache.texts.find(resolved);
        if (languageTexts != cache.texts.end()) {
            const auto cached = languageTexts->second.find(key);
            if (cached != languageTexts->second.end() && !cached->second.empty())
                return RememberServed(resolved, id, cached->second);
        }
    }
    std::wstring text = LoadStringFromLoadedModules(id, defaultText, resolved, mode);
    {
        // A search of another thread may have stored the same entry meanwhile: the later wins.
        const std::unique_lock<std::shared_mutex> writeLock(cache.lock);
        cache.texts[resolved][key] = text;
    }
    return text.empty() ? text : RememberServed(resolved, id, text);
}

std::wstring LoadStringFromLoadedModules(std::uint32_t id, const std::wstring& defaultText, std::uint16_t language,
                                         LoadStringMode mode) {
    if (!IsValidStringId(id)) return defaultText;
    const auto resolved = static_cast<std::uint16_t>(ResolveLanguage(language));
    PrepareLanguage(resolved);

    const Platform::ModuleHandle own = GetOwnModule();
    if (auto text = LoadStringFromModule(own, id, resolved)) return std::move(*text);
    if (auto text = LoadStringFromModule(own, id, kNeutralLanguage)) return std::move(*text);
    if (mode == LoadStringMode::OwnModule) return defaultText;

    std::wstring text = FindStringInModules(Module::GetLoadedModules(false), id, resolved, mode);
    if (!text.empty()) return text;
    // A module loaded since the list was made may have it.
    text = FindStringInModules(Module::GetLoadedModules(true), id, resolved, mode);
    return text.empty() ? defaultText : text;
}

std::wstring FindStringInModules(const std::vector<Platform::ModuleHandle>& modules, std::uint32_t id,
                                 std::uint16_t language, LoadStringMode mode) {
    for (const Platform::ModuleHandle module : modules) {
        if (mode == LoadStringMode::MfcModules && !IsMfcModule(module)) continue;
        if (!HasStringTable(module)) continue;
        if (auto text = LoadStringFromModule(module, id, language)) return std::move(*text);
    }
    return {};
}

bool IsMfcModule(Platform::ModuleHandle module) {
    return Path::MakeLower(Path::GetFileBaseName(Module::GetModuleFilename(module))).rfind(L"mfc", 0) == 0;
}

void LoadMfcLanguageModule(std::uint16_t language) {
    for (const Platform::ModuleHandle module : Module::GetLoadedModules(false)) {
        if (!IsMfcModule(module) || !HasStringTable(module)) continue;
        const bool german = (language & Platform::kPrimaryLanguageMask) == kPrimaryLanguageGerman;
        const std::wstring name = Path::FindFileName(Module::GetModuleFilename(module)).substr(0, kMfcNameStemLength) +
                                  (german ? L"deu" : L"enu");
        // Loaded through the platform: a failure must not build an exception, whose text would
        // be searched for here again. The reference is kept for the life of the process.
        static_cast<void>(Platform::LoadModule(NarrowUtf8(Path::RenameExtension(name, Platform::kLibraryExtension)),
                                               Platform::kLoadDefault));
        return;
    }
}

}  // namespace Orvane::Text
