// Reading and checking emulation descriptions. Every field is checked here, so that a
// description either loads completely or fails with a text that says where it is wrong.
#include "runtime/transport/emulation/description.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include <GenICam/GenericException.h>

#include "runtime/os/os.h"
#include "runtime/transport/emulation/cameramodel.h"
#include "runtimeinterface/faultoperations.h"

namespace OrvSdk::Emulation {

namespace {

// Ordered, so that entries keep the description's order and errors come in reading order.
using Json = nlohmann::ordered_json;

// Paired by index with kAccessModes: Access finds the text here and returns the mode at the same
// position, so both arrays must keep the same order and length. The error text in Access lists the
// names separately.
constexpr const char* kAccessTexts[] = {"NI", "NA", "WO", "RO", "RW"};
constexpr GenApi::EAccessMode kAccessModes[] = {GenApi::NI, GenApi::NA, GenApi::WO, GenApi::RO, GenApi::RW};

constexpr const char* kDefaultFailDescription = "Frame incomplete";

// The scope is part of the match, so a device operation named in the top-level faults is reported
// as unknown, and the other way round.
bool IsOperationOf(FaultScope scope, const std::string& name) {
    return std::any_of(
        std::begin(kFaultOperations), std::end(kFaultOperations),
        [scope, &name](const FaultOperationInfo& known) { return known.scope == scope && name == known.name; });
}

// "PylonInitialize, EnumerateDevices" for the error texts.
std::string OperationNamesOf(FaultScope scope) {
    std::string names;
    for (const FaultOperationInfo& known : kFaultOperations) {
        if (known.scope != scope) continue;
        if (!names.empty()) names += ", ";
        names += known.name;
    }
    return names;
}

// Where in the description a problem lies, as the start of the error text.
class Where {
public:
    // Each step returns a longer copy and leaves the original unchanged, so one Where can serve as
    // the base for many fields. Chained calls yield texts such as: source: device 2 ("Left"):
    // field "serialNumber".
    explicit Where(std::string text) : m_text(std::move(text)) {}

    Where Device(std::size_t number, const std::string& name) const {
        std::string text = m_text + ": device " + std::to_string(number);
        if (!name.empty()) text += " (\"" + name + "\")";
        return Where(std::move(text));
    }
    Where Feature(const std::string& name) const { return Where(m_text + ": feature \"" + name + "\""); }
    Where Field(const std::string& name) const { return Where(m_text + ": field \"" + name + "\""); }
    Where Fault(const std::string& operation) const { return Where(m_text + ": fault \"" + operation + "\""); }
    const std::string& Text() const { return m_text; }

    // Being noreturn, it may end a function that has a result, as Access does, and code after a
    // failed check may rely on the check.
    [[noreturn]] void Fail(const std::string& problem) const {
        ORV_SDK_THROW(RuntimeException, m_text + ": " + problem);
    }

private:
    std::string m_text;
};

constexpr std::size_t kMaxQuoteLength = 40;

// Appends the text as a JSON string, of which no more than the quote shows; a UTF-8
// sequence that the cut splits is replaced, not refused.
void AppendStringPrefix(const std::string& text, std::string& quoted) {
    // The cut counts bytes and can fall inside a character. With the library's default strict
    // handling dump would throw there, and the user would see an encoding error instead of the
    // problem being reported.
    quoted += Json(text.substr(0, kMaxQuoteLength)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Appends the value as its compact serialisation would spell it, and stops once the quote is
// full: a value of millions of elements costs no more than a short one. Recurses only as deep
// as the parser lets a description nest.
void AppendPrefix(const Json& value, std::string& quoted) {
    // Stops only above the limit, not at it. Quote takes a longer text as the sign that something
    // was cut, so a value of exactly 40 bytes is shown whole and without dots.
    if (quoted.size() > kMaxQuoteLength) return;
    if (value.is_object() || value.is_array()) {
        quoted += value.is_object() ? '{' : '[';
        bool first = true;
        for (const auto& item : value.items()) {
            // Leaving here skips the closing bracket, which does no harm: the text is already past
            // the limit and Quote cuts it before that point.
            if (quoted.size() > kMaxQuoteLength) return;
            if (!first) quoted += ',';
            first = false;
            if (value.is_object()) {
                AppendStringPrefix(item.key(), quoted);
                quoted += ':';
            }
            AppendPrefix(item.value(), quoted);
        }
        quoted += value.is_object() ? '}' : ']';
    } else if (value.is_string()) {
        AppendStringPrefix(value.get_ref<const std::string&>(), quoted);
    } else {
        quoted += value.dump();  // a number, true, false or null: short
    }
}

// The offending value as the description spells it, shortened.
std::string Quote(const Json& value) {
    std::string text;
    AppendPrefix(value, text);
    if (text.size() > kMaxQuoteLength) text = text.substr(0, kMaxQuoteLength) + "...";
    return text;
}

// What the parser cannot check as it builds: how deep the values nest and keys repeated in
// one object (the library keeps the last of them; a repeated key is a mistake to report). A
// first pass of its own, which builds nothing, so that a value nested too deep is never
// built, and each event costs the same however many values came before: the library's
// filtering parser rescans every container at the end of each element, quadratic in the
// number of devices.
class StructureCheck final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool /*value*/) override { return true; }
    bool number_integer(number_integer_t /*value*/) override { return true; }
    bool number_unsigned(number_unsigned_t /*value*/) override { return true; }
    bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return true; }
    bool string(string_t& /*value*/) override { return true; }
    bool binary(binary_t& /*value*/) override { return true; }
    bool start_object(std::size_t /*elements*/) override {
        m_keys.emplace_back();
        return Enter();
    }
    bool key(string_t& key) override {
        if (!m_keys.back().insert(key).second && m_repeated.empty()) m_repeated = key;
        return true;
    }
    bool end_object() override {
        m_keys.pop_back();
        --m_depth;
        return true;
    }
    bool start_array(std::size_t /*elements*/) override { return Enter(); }
    bool end_array() override {
        --m_depth;
        return true;
    }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& error) override {
        m_syntaxError = error.what();
        return false;
    }

    // Stops the reading at the first failure; the document's own level is the first.
    void Run(const std::string& text, const Where& where) {
        Json::sax_parse(text, this);
        if (!m_syntaxError.empty()) where.Fail("invalid JSON: " + m_syntaxError);
        if (m_tooDeep) where.Fail("its values are nested deeper than 64 levels");
        if (!m_repeated.empty()) where.Fail("invalid JSON: the key \"" + m_repeated + "\" appears twice in one object");
    }

private:
    bool Enter() {
        m_tooDeep = m_depth >= kMaxDescriptionDepth;
        ++m_depth;
        return !m_tooDeep;
    }

    int m_depth = 0;
    bool m_tooDeep = false;
    std::vector<std::set<std::string>> m_keys;
    std::string m_repeated;
    std::string m_syntaxError;
};

Json ParseJson(const std::string& text, const Where& where) {
    StructureCheck().Run(text, where);
    // The parser keeps its levels on the heap; what recurses is everything that walks the
    // values afterwards, which the check above bounds.
    return Json::parse(text);
}

// Turns a misspelt optional field into an error; otherwise the default would silently apply. The
// first unknown key in reading order is named.
void RequireKnownKeys(const Json& object, std::initializer_list<const char*> known, const Where& where) {
    for (const auto& item : object.items()) {
        const bool isKnown =
            std::any_of(known.begin(), known.end(), [&item](const char* name) { return item.key() == name; });
        if (!isKnown) where.Field(item.key()).Fail("unknown field");
    }
}

// Returns its argument so that a check and a use fit in one expression; the reference is good only
// as long as the document lives.
const Json& RequireObject(const Json& value, const Where& where) {
    if (!value.is_object()) where.Fail("must be an object, not " + Quote(value));
    return value;
}

std::string String(const Json& value, const Where& where) {
    if (!value.is_string()) where.Fail("must be a string, not " + Quote(value));
    return value.get<std::string>();
}

bool Boolean(const Json& value, const Where& where) {
    if (!value.is_boolean()) where.Fail("must be true or false, not " + Quote(value));
    return value.get<bool>();
}

// Numbers written with a fraction or exponent, such as 5.0, are refused, since the parser stores
// them as floating point.
std::int64_t Integer(const Json& value, const Where& where) {
    if (!value.is_number_integer()) where.Fail("must be an integer, not " + Quote(value));
    // The parser stores non-negative integers as unsigned, so 9223372036854775808 arrives intact
    // and would turn negative in the conversion below without this test.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        where.Fail("must fit a signed 64-bit integer, not " + Quote(value));
    }
    return value.get<std::int64_t>();
}

// For values that count something. A negative number is stored as signed, so it fails the unsigned
// test and gets the same message as one below the minimum: with minimum 1, both -1 and 0 "must be
// at least 1".
std::uint64_t Count(const Json& value, const Where& where, std::uint64_t minimum) {
    if (!value.is_number_integer()) where.Fail("must be an integer, not " + Quote(value));
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() < minimum) {
        where.Fail("must be at least " + std::to_string(minimum) + ", not " + Quote(value));
    }
    return value.get<std::uint64_t>();
}

// Integers are accepted too, so 20 and 20.0 mean the same for a float feature.
double Number(const Json& value, const Where& where) {
    if (!value.is_number()) where.Fail("must be a number, not " + Quote(value));
    return value.get<double>();
}

GenApi::EAccessMode Access(const Json& value, const Where& where) {
    const std::string text = String(value, where);
    for (std::size_t index = 0; index < std::size(kAccessTexts); ++index) {
        if (text == kAccessTexts[index]) return kAccessModes[index];
    }
    where.Fail("unknown access \"" + text + "\" (known: NI, NA, WO, RO, RW)");
}

// Reads four fields left to right. A field is stored only once its digits have passed, and the
// loop ends at the first fault or after the fourth field.
std::array<std::uint32_t, 4> Version(const Json& value, const Where& where) {
    const std::string text = String(value, where);
    std::array<std::uint32_t, 4> version{};
    std::size_t field = 0;
    std::size_t position = 0;
    bool valid = true;
    while (valid && field < version.size()) {
        // Without a further dot, find returns its largest value, which the minimum turns into the
        // end of the text.
        const std::size_t end = std::min(text.find('.', position), text.size());
        const std::string digits = text.substr(position, end - position);
        // The length test comes before the conversion: ten digits are enough for 4294967295 and
        // few enough that stoull cannot overflow and throw.
        valid = !digits.empty() && digits.size() <= 10 &&
                std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                std::stoull(digits) <= std::numeric_limits<std::uint32_t>::max();
        if (valid) version[field++] = static_cast<std::uint32_t>(std::stoull(digits));
        position = end + 1;
        // The first three fields must stop at a dot and the fourth at the end of the text. So
        // "1.2.3" fails at its third field and "1.2.3.4." at its fourth. It also keeps position
        // within the text for the next substr.
        valid = valid && (field == version.size() ? end == text.size() : end < text.size());
    }
    if (!valid) where.Fail("\"" + text + "\" is not a version: four numbers up to 4294967295, separated by dots");
    return version;
}

FaultSetting Fault(const Json& value, const Where& where) {
    // The short form, a bare message. Here as below, a times of 0 stands for "not given", which is
    // why a described count must be at least 1.
    if (value.is_string()) return {value.get<std::string>(), 0};
    RequireObject(value, where);
    RequireKnownKeys(value, {"message", "times"}, where);
    if (!value.contains("message")) where.Fail("field \"message\" is missing");
    FaultSetting fault{String(value["message"], where.Field("message")), 0};
    if (value.contains("times")) fault.times = Count(value["times"], where.Field("times"), 1);
    return fault;
}

// Shared by the runtime's and the devices' faults. The callable isKnown judges the operation name
// by throwing through the Where it receives; its result is not used. It runs before the fault's
// own fields are read, so an unknown operation is reported first.
template <typename IsKnown>
FaultSettings Faults(const Json& value, const Where& where, IsKnown isKnown) {
    RequireObject(value, where);
    FaultSettings faults;
    for (const auto& item : value.items()) {
        const Where fault = where.Fault(item.key());
        isKnown(item.key(), fault);
        faults.emplace(item.key(), Fault(item.value(), fault));
    }
    return faults;
}

double Ratio(const Json& value, const Where& where) {
    const double ratio = Number(value, where);
    if (ratio < 0 || ratio > 1) where.Fail("must be a ratio from 0 to 1, not " + Quote(value));
    return ratio;
}

// The time field of a pending acknowledge holds at most this many milliseconds.
constexpr std::uint64_t kMaxAcknowledgeDelay = 65535;

NetworkFaults NetworkFaultsOf(const Json& value, const Where& where) {
    RequireObject(value, where);
    RequireKnownKeys(
        value,
        {"seed", "loss", "lossBursts", "reorder", "duplicates", "refuseResends", "resendDelayMilliseconds",
         "acknowledgeDelayMilliseconds", "heartbeatStopsAfterFrames", "goneAfterFrames", "restartAfterMilliseconds"},
        where);
    NetworkFaults faults;
    const auto count = [&value, &where](const char* key, std::uint64_t& field) {
        if (value.contains(key)) field = Count(value[key], where.Field(key), 1);
    };
    const auto ratio = [&value, &where](const char* key, double& field) {
        if (value.contains(key)) field = Ratio(value[key], where.Field(key));
    };
    if (value.contains("seed")) faults.seed = Count(value["seed"], where.Field("seed"), 0);
    ratio("loss", faults.lossRatio);
    ratio("reorder", faults.reorderRatio);
    ratio("duplicates", faults.duplicateRatio);
    if (value.contains("lossBursts")) {
        const Where bursts = where.Field("lossBursts");
        const Json& burst = RequireObject(value["lossBursts"], bursts);
        RequireKnownKeys(burst, {"every", "length"}, bursts);
        for (const char* key : {"every", "length"}) {
            if (!burst.contains(key)) bursts.Fail(std::string("field \"") + key + "\" is missing");
        }
        faults.burstEvery = Count(burst["every"], bursts.Field("every"), 2);
        faults.burstLength = Count(burst["length"], bursts.Field("length"), 1);
        if (faults.burstLength >= faults.burstEvery) bursts.Field("length").Fail("must be less than \"every\"");
    }
    if (value.contains("refuseResends"))
        faults.refuseResends = Boolean(value["refuseResends"], where.Field("refuseResends"));
    count("resendDelayMilliseconds", faults.resendDelayMilliseconds);
    count("acknowledgeDelayMilliseconds", faults.acknowledgeDelayMilliseconds);
    if (faults.acknowledgeDelayMilliseconds > kMaxAcknowledgeDelay) {
        where.Field("acknowledgeDelayMilliseconds")
            .Fail("must be at most " + std::to_string(kMaxAcknowledgeDelay) + ", not " +
                  std::to_string(faults.acknowledgeDelayMilliseconds));
    }
    count("heartbeatStopsAfterFrames", faults.heartbeatStopsAfterFrames);
    count("goneAfterFrames", faults.goneAfterFrames);
    count("restartAfterMilliseconds", faults.restartAfterMilliseconds);
    if (faults.restartAfterMilliseconds != 0 && faults.goneAfterFrames == 0 && faults.heartbeatStopsAfterFrames == 0) {
        where.Field("restartAfterMilliseconds")
            .Fail("needs \"goneAfterFrames\" or \"heartbeatStopsAfterFrames\": the time counts from the silence");
    }
    return faults;
}

// Each Apply function changes one feature as described and returns whether the description
// gives its value. Integer and float features: limits first, then the value against them. A
// default value that the new limits exclude moves to the nearest one that fits; a described
// one must fit.
bool ApplyInteger(IntegerState& integer, const Json& fields, const Where& where) {
    // Each limit may be given alone, so the checks below run on the mixture of described and
    // default limits.
    if (fields.contains("min")) integer.min = Integer(fields["min"], where.Field("min"));
    if (fields.contains("max")) integer.max = Integer(fields["max"], where.Field("max"));
    if (fields.contains("inc")) integer.inc = Integer(fields["inc"], where.Field("inc"));
    // Checked before the increment takes part in any arithmetic, where a zero or negative step
    // would have no meaning.
    if (integer.inc < 1) where.Fail("inc " + std::to_string(integer.inc) + " is below 1");
    if (integer.min > integer.max) {
        where.Fail("min " + std::to_string(integer.min) + " is above max " + std::to_string(integer.max));
    }
    if (!fields.contains("value")) {
        // Clamping comes first, then stepping down, since a clamped value may lie off the
        // increment: default Width 1280 under a new maximum of 1000 becomes 1000, then 992 in
        // steps of 16 from 16.
        integer.value = FloorToIncrement(std::clamp(integer.value, integer.min, integer.max), integer.min, integer.inc);
        return false;
    }
    const std::int64_t value = Integer(fields["value"], where.Field("value"));
    const std::string text = "value " + std::to_string(value);
    if (value > integer.max) where.Fail(text + " is above max " + std::to_string(integer.max));
    if (value < integer.min) where.Fail(text + " is below min " + std::to_string(integer.min));
    // The increment counts from the minimum, not from zero: with minimum 16 and step 16, 992
    // passes and 1000 does not.
    if (!IsOnIncrement(value, integer)) {
        where.Fail(text + " is off the increment " + std::to_string(integer.inc) + " starting at " +
                   std::to_string(integer.min));
    }
    integer.value = value;
    return true;
}

bool ApplyFloat(FloatState& floating, const Json& fields, const Where& where) {
    if (fields.contains("min")) floating.min = Number(fields["min"], where.Field("min"));
    if (fields.contains("max")) floating.max = Number(fields["max"], where.Field("max"));
    if (fields.contains("inc")) floating.inc = Number(fields["inc"], where.Field("inc"));
    // The increment is optional, and the family defaults set none; the negated test also refuses
    // NaN.
    if (floating.inc && !(*floating.inc > 0.0)) where.Fail("inc " + FormatFloat(*floating.inc) + " is not above 0");
    if (floating.min > floating.max)
        where.Fail("min " + FormatFloat(floating.min) + " is above max " + FormatFloat(floating.max));
    if (!fields.contains("value")) {
        floating.value = std::clamp(floating.value, floating.min, floating.max);
        if (floating.inc) {
            // Whole steps above the minimum: for 10000 with minimum 20 and increment 50, 199.6
            // becomes 199 steps and the value 9970.
            const double steps = std::floor((floating.value - floating.min) / *floating.inc);
            floating.value = floating.min + steps * *floating.inc;
        }
        return false;
    }
    const double value = Number(fields["value"], where.Field("value"));
    const std::string text = "value " + FormatFloat(value);
    if (value > floating.max) where.Fail(text + " is above max " + FormatFloat(floating.max));
    if (value < floating.min) where.Fail(text + " is below min " + FormatFloat(floating.min));
    // The message dereferences the increment, so this relies on IsOnIncrement accepting every
    // value when no increment is set.
    if (!IsOnIncrement(value, floating)) {
        where.Fail(text + " is off the increment " + FormatFloat(*floating.inc) + " starting at " +
                   FormatFloat(floating.min));
    }
    floating.value = value;
    return true;
}

// Used for serial numbers and entry names. The cast to unsigned char matters where char is signed:
// bytes of non-ASCII UTF-8 text would otherwise be negative and count as control characters.
void CheckNoControlCharacters(const std::string& text, const Where& where) {
    // The trace separates its fields with tabs and its lines with newlines.
    const bool clean =
        std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (text.empty() || !clean) where.Fail("must be a non-empty text without control characters");
}

// Entries as a list of names take the family's numbers, and numbers above all of those for
// names the family's table lacks; as an object they map names to numbers, or to
// {"value", "access"}.
EnumerationState Entries(const Json& fields, Family family, const std::string& feature, const Where& where) {
    EnumerationState enumeration;
    if (fields.is_array()) {
        // Starting above every number in the family's table keeps invented numbers from meeting
        // known ones: if the table ends at 3, the first unknown name gets 4, the next 5.
        std::int64_t next = FamilyEntryEnd(family, feature);
        for (const Json& item : fields) {
            const std::string name = String(item, where);
            const std::optional<std::int64_t> known = FamilyEntryValue(family, feature, name);
            enumeration.entries.push_back({name, known ? *known : next++});
            enumeration.entryAccess.push_back(GenApi::RO);
        }
    } else if (fields.is_object()) {
        for (const auto& item : fields.items()) {
            const Where entry = where.Field(item.key());
            GenApi::EAccessMode access = GenApi::RO;
            std::int64_t value = 0;
            if (item.value().is_object()) {
                RequireKnownKeys(item.value(), {"value", "access"}, entry);
                if (!item.value().contains("value")) entry.Fail("field \"value\" is missing");
                value = Integer(item.value()["value"], entry.Field("value"));
                if (item.value().contains("access")) access = Access(item.value()["access"], entry.Field("access"));
            } else {
                value = Integer(item.value(), entry);
            }
            // Only the object form needs this check, because its numbers are free; those of a list
            // differ as long as its names do.
            for (const EnumEntryInfo& other : enumeration.entries) {
                if (other.value == value) {
                    where.Fail("entries \"" + other.symbolic + "\" and \"" + item.key() + "\" share the value " +
                               std::to_string(value));
                }
            }
            enumeration.entries.push_back({item.key(), value});
            enumeration.entryAccess.push_back(access);
        }
    } else {
        where.Fail("must be a list of entry names or an object of entry names to values, not " + Quote(fields));
    }
    // The callers count on this: entry 0 must exist as the fallback for the current entry.
    if (enumeration.entries.empty()) where.Fail("must name at least one entry");
    for (const EnumEntryInfo& entry : enumeration.entries) CheckNoControlCharacters(entry.symbolic, where);
    for (std::size_t index = 0; index < enumeration.entries.size(); ++index) {
        // Catches repeats in the list form. In the object form the names are keys, and ParseJson
        // has already refused repeated ones.
        for (std::size_t other = 0; other < index; ++other) {
            if (enumeration.entries[other].symbolic == enumeration.entries[index].symbolic) {
                where.Fail("lists the entry \"" + enumeration.entries[index].symbolic + "\" twice");
            }
        }
    }
    return enumeration;
}

// The number of entries serves as "not found", so a caller must compare the result with it before
// using it as an index.
std::size_t EntryIndex(const EnumerationState& enumeration, const std::string& name) {
    for (std::size_t index = 0; index < enumeration.entries.size(); ++index) {
        if (enumeration.entries[index].symbolic == name) return index;
    }
    return enumeration.entries.size();
}

bool ApplyEnumeration(NodeState& node, Family family, const Json& fields, const Where& where) {
    EnumerationState& enumeration = node.enumeration;
    if (fields.contains("entries")) {
        // Copied before the entries are replaced, because the current entry is kept by name and
        // its index may change. For a current Mono8, the list Mono16, Mono8 gives index 1, while
        // Mono16 alone falls back to index 0.
        const std::string current = enumeration.entries.at(enumeration.current).symbolic;
        enumeration = Entries(fields["entries"], family, node.name, where.Field("entries"));
        const std::size_t kept = EntryIndex(enumeration, current);
        enumeration.current = kept < enumeration.entries.size() ? kept : 0;
    }
    // Tested after the entries are in place, so a described value may name an entry that the same
    // description adds.
    if (!fields.contains("value")) return false;
    const std::string name = String(fields["value"], where.Field("value"));
    const std::size_t index = EntryIndex(enumeration, name);
    if (index == enumeration.entries.size()) where.Fail("value \"" + name + "\" is not among the entries");
    enumeration.current = index;
    return true;
}

bool HasFeature(const std::vector<NodeState>& features, const std::string& name) {
    return std::any_of(features.begin(), features.end(), [&name](const NodeState& node) { return node.name == name; });
}

// A category lists features of the device, each once.
void ApplyCategory(NodeState& node, const std::vector<NodeState>& features, const Json& value, const Where& where) {
    if (!value.is_array()) where.Fail("must be a list of feature names, not " + Quote(value));
    node.categoryFeatures.clear();
    for (const Json& item : value) {
        const std::string name = String(item, where);
        if (!HasFeature(features, name)) where.Fail("the device has no feature \"" + name + "\"");
        if (std::find(node.categoryFeatures.begin(), node.categoryFeatures.end(), name) != node.categoryFeatures.end())
            where.Fail("lists the feature \"" + name + "\" twice");
        node.categoryFeatures.push_back(name);
    }
}

bool ApplyFeature(NodeState& node, const std::vector<NodeState>& features, Family family, const Json& fields,
                  const Where& where) {
    RequireObject(fields, where);
    switch (node.kind) {
    case NodeKind::Integer:
    case NodeKind::Float:
        RequireKnownKeys(fields, {"value", "min", "max", "inc", "access", "unit"}, where);
        break;
    case NodeKind::Boolean:
        RequireKnownKeys(fields, {"value", "access"}, where);
        break;
    case NodeKind::Enumeration:
        RequireKnownKeys(fields, {"value", "entries", "access"}, where);
        break;
    case NodeKind::String:
        // Their values are the device's own fields (userDefinedName, modelName).
        RequireKnownKeys(fields, {"maxLength", "access"}, where);
        break;
    case NodeKind::Command:
        RequireKnownKeys(fields, {"access"}, where);
        break;
    case NodeKind::Category:
        RequireKnownKeys(fields, {"features"}, where);
        break;
    }
    if (fields.contains("access")) node.access = Access(fields["access"], where.Field("access"));
    if (fields.contains("unit")) {
        node.unit = String(fields["unit"], where.Field("unit"));
        CheckNoControlCharacters(node.unit, where.Field("unit"));
    }
    switch (node.kind) {
    case NodeKind::String:
        if (fields.contains("maxLength"))
            node.text.maxLength = static_cast<std::int64_t>(Count(fields["maxLength"], where.Field("maxLength"), 0));
        return false;
    case NodeKind::Command:
        return false;
    case NodeKind::Category:
        if (fields.contains("features")) ApplyCategory(node, features, fields["features"], where.Field("features"));
        return false;
    case NodeKind::Integer:
        return ApplyInteger(node.integer, fields, where);
    case NodeKind::Float:
        return ApplyFloat(node.floating, fields, where);
    case NodeKind::Boolean:
        if (fields.contains("value")) node.boolean = Boolean(fields["value"], where.Field("value"));
        return fields.contains("value");
    case NodeKind::Enumeration:
        return ApplyEnumeration(node, family, fields, where);
    }
    return false;
}

constexpr const char* kKindTexts[] = {"integer", "float", "boolean", "enumeration"};
constexpr NodeKind kKinds[] = {NodeKind::Integer, NodeKind::Float, NodeKind::Boolean, NodeKind::Enumeration};

// A feature the family lacks, of the kind the description gives: integers and floats need
// their limits, enumerations their entries; the value is the minimum or the first entry unless
// given.
NodeState AddedFeature(const std::string& name, const Json& fields, const Where& where) {
    NodeState node;
    node.name = name;
    const std::string kind = String(fields["kind"], where.Field("kind"));
    const auto known =
        std::find_if(std::begin(kKindTexts), std::end(kKindTexts), [&kind](const char* text) { return kind == text; });
    if (known == std::end(kKindTexts))
        where.Field("kind").Fail("unknown kind \"" + kind + "\" (known: integer, float, boolean, enumeration)");
    node.kind = kKinds[known - std::begin(kKindTexts)];
    const auto require = [&fields, &where](const char* field) {
        if (!fields.contains(field)) where.Fail(std::string("field \"") + field + "\" is missing");
    };
    if (node.kind == NodeKind::Integer || node.kind == NodeKind::Float) {
        require("min");
        require("max");
    }
    if (node.kind == NodeKind::Enumeration) {
        require("entries");
        node.enumeration.entries.push_back({"", 0});  // replaced by the described entries
        node.enumeration.entryAccess.push_back(GenApi::RO);
    }
    return node;
}

// The fields of an added or renamed feature that describe it as any other feature.
Json DescribingFields(const Json& fields) {
    Json describing = fields;
    describing.erase("kind");
    describing.erase("renames");
    return describing;
}

// A feature the family lacks: added ("kind"), or a family feature offered by this name
// ("renames"), described as any other by the remaining fields. Returns whether the
// description gives its value.
bool AddOrRenameFeature(DeviceDescription& device, const std::string& name, const Json& fields, const Where& where) {
    const bool adds = fields.is_object() && fields.contains("kind");
    const bool renames = fields.is_object() && fields.contains("renames");
    if (!adds && !renames) {
        where.Fail(std::string("unknown feature for ") + DeviceClassOf(device.family) +
                   " (add one with \"kind\", or offer one of its own by this name with \"renames\")");
    }
    if (adds && renames) where.Fail("give \"kind\" or \"renames\", not both");
    // The name goes into the trace lines, whose fields tabs separate.
    CheckNoControlCharacters(name, where);
    if (adds) {
        device.features.push_back(AddedFeature(name, fields, where));
        return ApplyFeature(device.features.back(), device.features, device.family, DescribingFields(fields), where);
    }
    const std::string familyName = String(fields["renames"], where.Field("renames"));
    const std::vector<NodeState> defaults = FamilyDefaults(device.family);
    const bool isDefault = std::any_of(defaults.begin(), defaults.end(),
                                       [&familyName](const NodeState& node) { return node.name == familyName; });
    const auto node = std::find_if(device.features.begin(), device.features.end(),
                                   [&familyName](const NodeState& state) { return state.name == familyName; });
    if (!isDefault || node == device.features.end() || device.offeredNames.count(familyName) != 0) {
        where.Field("renames").Fail("\"" + familyName + "\" is no feature of " + DeviceClassOf(device.family) +
                                    " that the description still offers by that name");
    }
    // Described under the family's name, so that entries named in a list take its numbers.
    const bool described = ApplyFeature(*node, device.features, device.family, DescribingFields(fields), where);
    node->name = name;
    device.offeredNames.emplace(familyName, name);
    return described;
}

void ApplyFeatures(DeviceDescription& device, const Json& features, const Where& where) {
    RequireObject(features, where.Field("features"));
    for (const auto& item : features.items()) {
        const Where feature = where.Feature(item.key());
        const auto node = std::find_if(device.features.begin(), device.features.end(),
                                       [&item](const NodeState& state) { return state.name == item.key(); });
        if (node == device.features.end()) {
            if (AddOrRenameFeature(device, item.key(), item.value(), feature))
                device.describedValues.insert(item.key());
            continue;
        }
        if (item.value().is_null()) {
            device.features.erase(node);
            continue;
        }
        if (ApplyFeature(*node, device.features, device.family, item.value(), feature))
            device.describedValues.insert(item.key());
    }
    // The default categories show renamed features by their new names and lose the features
    // the description removes.
    for (NodeState& node : device.features) {
        std::vector<std::string>& members = node.categoryFeatures;
        for (std::string& member : members) {
            const auto renamed = device.offeredNames.find(member);
            if (renamed != device.offeredNames.end()) member = renamed->second;
        }
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [&device](const std::string& name) { return !HasFeature(device.features, name); }),
                      members.end());
    }
}

// The strings that show the device's fields; a name longer than the camera holds cannot stand.
void FillDeviceStrings(DeviceDescription& device, const Where& where) {
    const std::pair<const char*, const char*> strings[] = {{"DeviceUserID", "UserDefinedName"},
                                                           {"DeviceModelName", "ModelName"}};
    for (const auto& [feature, property] : strings) {
        const auto node = std::find_if(device.features.begin(), device.features.end(),
                                       [feature = feature](const NodeState& state) { return state.name == feature; });
        if (node == device.features.end()) continue;
        node->text.value = device.properties[property];
        if (static_cast<std::uint64_t>(node->text.value.size()) > static_cast<std::uint64_t>(node->text.maxLength)) {
            where.Feature(feature).Fail("maxLength " + std::to_string(node->text.maxLength) + " is below the " +
                                        std::to_string(node->text.value.size()) + " bytes of the device's " + property);
        }
    }
}

void CheckDeviceOperation(const DeviceDescription& device, const std::string& operation, const Where& where) {
    if (IsOperationOf(FaultScope::Device, operation)) return;
    for (const FaultOperationInfo& known : kFaultOperations) {
        if (known.scope != FaultScope::Feature) continue;
        const std::string prefix = known.name + std::string(kFeatureFaultSeparator);
        if (operation.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string feature = operation.substr(prefix.size());
        if (HasFeature(device.features, feature)) return;
        where.Fail("the device has no feature \"" + feature + "\"");
    }
    where.Fail("unknown operation");
}

DeviceDescription Device(const Json& fields, std::size_t number, const Where& top) {
    DeviceDescription device;
    RequireObject(fields, top.Device(number, ""));
    std::string userDefinedName;
    if (fields.contains("userDefinedName")) {
        userDefinedName = String(fields["userDefinedName"], top.Device(number, "").Field("userDefinedName"));
    }
    const Where where = top.Device(number, userDefinedName);
    RequireKnownKeys(fields,
                     {"deviceClass", "userDefinedName", "modelName", "friendlyName", "serialNumber", "features",
                      "faults", "networkFaults", "failFrames", "removeAfterFrames", "staysRemoved"},
                     where);

    if (!fields.contains("deviceClass")) where.Fail("field \"deviceClass\" is missing");
    const std::string deviceClass = String(fields["deviceClass"], where.Field("deviceClass"));
    const std::optional<Family> family = FamilyOfDeviceClass(deviceClass);
    if (!family)
        where.Field("deviceClass").Fail("unknown device class \"" + deviceClass + "\" (known: BaslerGigE, Basler1394)");
    device.family = *family;

    device.properties["DeviceClass"] = deviceClass;
    device.properties["UserDefinedName"] = userDefinedName;
    device.properties["ModelName"] = fields.contains("modelName")
                                         ? String(fields["modelName"], where.Field("modelName"))
                                         : DefaultModelName(device.family);
    if (fields.contains("friendlyName"))
        device.properties["FriendlyName"] = String(fields["friendlyName"], where.Field("friendlyName"));
    if (fields.contains("serialNumber")) {
        device.serialNumber = String(fields["serialNumber"], where.Field("serialNumber"));
        CheckNoControlCharacters(device.serialNumber, where.Field("serialNumber"));
    }

    device.features = FamilyDefaults(device.family);
    if (fields.contains("features")) ApplyFeatures(device, fields["features"], where);
    FillDeviceStrings(device, where);
    if (fields.contains("faults")) {
        device.faults = Faults(fields["faults"], where.Field("faults"),
                               [&device](const std::string& operation, const Where& fault) {
                                   CheckDeviceOperation(device, operation, fault);
                               });
    }
    if (fields.contains("networkFaults"))
        device.networkFaults = NetworkFaultsOf(fields["networkFaults"], where.Field("networkFaults"));
    if (fields.contains("failFrames")) {
        const Where failFrames = where.Field("failFrames");
        const Json& fail = RequireObject(fields["failFrames"], failFrames);
        RequireKnownKeys(fail, {"every", "description"}, failFrames);
        if (!fail.contains("every")) failFrames.Fail("field \"every\" is missing");
        device.failEvery = Count(fail["every"], failFrames.Field("every"), 1);
        device.failDescription = fail.contains("description")
                                     ? String(fail["description"], failFrames.Field("description"))
                                     : kDefaultFailDescription;
    }
    if (fields.contains("removeAfterFrames")) {
        device.removeAfterFrames = Count(fields["removeAfterFrames"], where.Field("removeAfterFrames"), 0);
    }
    if (fields.contains("staysRemoved"))
        device.staysRemoved = Boolean(fields["staysRemoved"], where.Field("staysRemoved"));
    device.errorContext = where.Text();
    // Described values that contradict each other fail here, with the rest of the description,
    // rather than when the camera is first used.
    NodeMap nodes(device.features);
    CameraModel(nodes, device.offeredNames).Settle(device.describedValues, device.errorContext);
    return device;
}

// Devices without a serial number get the family's next free one.
void CompleteIdentities(std::vector<DeviceDescription>& devices) {
    std::map<std::string, std::size_t> owners;
    for (std::size_t index = 0; index < devices.size(); ++index) {
        const std::string& serial = devices[index].serialNumber;
        if (serial.empty()) continue;
        const auto [owner, added] = owners.emplace(serial, index + 1);
        if (!added) {
            Where(devices[index].errorContext)
                .Field("serialNumber")
                .Fail("\"" + serial + "\" is the serial number of device " + std::to_string(owner->second) + " too");
        }
    }
    // Serial numbers are only ever taken, so each family's search goes on from where its last
    // one ended: every candidate is tried once, however many devices lack a serial number.
    std::map<Family, unsigned long> nextCandidates;
    for (DeviceDescription& device : devices) {
        if (device.serialNumber.empty()) {
            unsigned long& candidate =
                nextCandidates.try_emplace(device.family, FirstSerialNumber(device.family)).first->second;
            while (owners.count(std::to_string(candidate)) != 0) ++candidate;
            device.serialNumber = std::to_string(candidate++);
            owners.emplace(device.serialNumber, 0);
        }
        DeviceProperties& properties = device.properties;
        properties["SerialNumber"] = device.serialNumber;
        if (properties.count("FriendlyName") == 0) {
            device.friendlyNameFromName = true;
            const std::string& name =
                properties["UserDefinedName"].empty() ? properties["ModelName"] : properties["UserDefinedName"];
            properties["FriendlyName"] = name + " (" + device.serialNumber + ")";
        }
        properties["FullName"] = properties["DeviceClass"] + "#Emulation#" + device.serialNumber;
    }
}

}  // namespace

// Works from the outside in: syntax, top-level fields, then each device in list order. The first
// problem throws, so a caller gets either a complete description or none.
Description ParseDescription(const std::string& text, const std::string& source) {
    const Where top(source);
    const Json document = ParseJson(text, top);
    RequireObject(document, top);
    RequireKnownKeys(document, {"sdkVersion", "faults", "devices"}, top);

    Description description;
    if (document.contains("sdkVersion"))
        description.sdkVersion = Version(document["sdkVersion"], top.Field("sdkVersion"));
    if (document.contains("faults")) {
        description.faults =
            Faults(document["faults"], top.Field("faults"), [](const std::string& operation, const Where& fault) {
                if (!IsOperationOf(FaultScope::Runtime, operation)) {
                    fault.Fail("unknown runtime operation (known: " + OperationNamesOf(FaultScope::Runtime) + ")");
                }
            });
        const char* const initializeName = NameOf(FaultOperation::PylonInitialize);
        const auto initialize = description.faults.find(initializeName);
        // A fault without a count passes, since it needs no memory from one initialisation to the
        // next.
        if (initialize != description.faults.end() && initialize->second.times != 0) {
            top.Field("faults")
                .Fault(initializeName)
                .Fail("\"times\" cannot apply: the description is read anew at every initialisation");
        }
    }
    if (document.contains("devices")) {
        const Json& devices = document["devices"];
        if (!devices.is_array()) top.Field("devices").Fail("must be a list of devices, not " + Quote(devices));
        // Messages count devices from 1, hence the added one.
        for (std::size_t index = 0; index < devices.size(); ++index) {
            description.devices.push_back(Device(devices[index], index + 1, top));
        }
    }
    // Needs the whole list, because serial numbers are compared across all devices and free ones
    // are chosen last.
    CompleteIdentities(description.devices);
    return description;
}

std::string DescriptionSource(const std::string& path) { return "Emulation description " + path; }

std::string ReadDescriptionText(const std::string& path) {
    const Where where(DescriptionSource(path));
    Os::FileRead file = Os::ReadRegularFile(path, kMaxDescriptionSize);
    switch (file.outcome) {
    case Os::FileRead::Outcome::Read:
        break;
    case Os::FileRead::Outcome::Failed:
        where.Fail("cannot be read: " + file.error);
    case Os::FileRead::Outcome::Folder:
        where.Fail("cannot be read: it is a folder");
    case Os::FileRead::Outcome::NotRegular:
        // A device or a pipe may never end (/dev/zero).
        where.Fail("cannot be read: it is not a regular file");
    case Os::FileRead::Outcome::TooLarge:
        where.Fail("cannot be read: it is larger than 64 MiB");
    }
    return std::move(file.text);
}

std::shared_ptr<const Description> BuiltInDescription() {
    static const char* const kBuiltIn = R"({
        "devices": [
            { "deviceClass": "BaslerGigE", "userDefinedName": "Emulated GigE", "serialNumber": "21000001" },
            { "deviceClass": "Basler1394", "userDefinedName": "Emulated 1394", "serialNumber": "11000001" }
        ]
    })";
    // Parsed at the first call and then shared, unchangeable, by all callers; the language makes
    // this initialisation happen once even with several threads. The text passes through the same
    // checks as a description from a file.
    static const auto description =
        std::make_shared<const Description>(ParseDescription(kBuiltIn, "Built-in emulation description"));
    return description;
}

}  // namespace OrvSdk::Emulation
