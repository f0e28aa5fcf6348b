// Build step: turns a text string table into a C++ source that defines the module's
// exported table (see src/platform/posix/stringtableimage.h for the layout), into a resource
// script of STRINGTABLE blocks for Windows, or into a header of named constants for its ids.
//
//   orvstrtab <table.strings> <output.cpp>
//   orvstrtab --rc <table.strings> <output.rc>
//   orvstrtab --names [--namespace <name>] <table.strings> <output.h>
//
// Input lines: "<id>[=<name>] <language> <text>", id and language in C notation (0x6000,
// 1033), text in UTF-8 up to the end of the line with the escapes \n \t \r \\ \". Empty lines
// and lines starting with '#' are ignored. A name after the id ("0x6000=kMsgDriverNotFound")
// becomes a constant of the header, `inline constexpr std::uint32_t kMsgDriverNotFound =
// 0x6000;`; it is a C++ identifier, given on any one line of the id or on several alike, and
// names one id only. Ids without a name are in the table all the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/unicode.h"

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    std::cerr << where << ": error: " << what << '\n';
    std::exit(1);
}

std::u16string Utf8ToUtf16(const std::string& text, const std::string& where) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        if (!Orvane::Unicode::DecodeUtf8(text, i, cp)) Fail(where, "text is not valid UTF-8");
        Orvane::Unicode::AppendUtf16(out, cp);
    }
    return out;
}

std::string Unescape(const std::string& text, const std::string& where) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        if (++i == text.size()) Fail(where, "dangling backslash");
        switch (text[i]) {
        case 'n':
            out.push_back('\n');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case '\\':
            out.push_back('\\');
            break;
        case '"':
            out.push_back('"');
            break;
        default:
            Fail(where, std::string("unknown escape \\") + text[i]);
        }
    }
    return out;
}

std::uint32_t ParseNumber(const std::string& token, std::uint32_t limit, const std::string& where) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(token.c_str(), &end, 0);
    if (token.empty() || *end != '\0' || value > limit) Fail(where, "bad number '" + token + "'");
    return static_cast<std::uint32_t>(value);
}

bool IsIdentifier(const std::string& text) {
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (text.empty() || !isLetter(text[0])) return false;
    for (const char c : text)
        if (!isLetter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

struct Table {
    // (language, block number) -> 16 entries
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::u16string>> blocks;
    std::map<std::uint32_t, std::string> names;  // id -> its name
    std::map<std::string, std::uint32_t> ids;    // name -> its id
};

void AddName(Table& table, std::uint32_t id, const std::string& name, const std::string& where) {
    if (!IsIdentifier(name)) Fail(where, "bad name '" + name + "'");
    const auto [byId, newId] = table.names.emplace(id, name);
    if (!newId && byId->second != name) Fail(where, "the id is named " + byId->second + " already");
    const auto [byName, newName] = table.ids.emplace(name, id);
    if (!newName && byName->second != id) Fail(where, "the name " + name + " is given to another id already");
}

Table ReadTable(const char* path) {
    std::ifstream in(path);
    if (!in) Fail(path, "cannot read the table");
    Table table;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        const std::string where = std::string(path) + ":" + std::to_string(lineNumber);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string idField;
        std::string languageText;
        fields >> idField >> languageText;
        const std::size_t equals = idField.find('=');
        const std::uint32_t id = ParseNumber(idField.substr(0, equals), 0xFFFF, where);
        const std::uint32_t language = ParseNumber(languageText, 0xFFFF, where);
        if (id == 0) Fail(where, "string id 0 cannot be stored");
        if (equals != std::string::npos) AddName(table, id, idField.substr(equals + 1), where);
        std::string text;
        std::getline(fields >> std::ws, text);
        auto& block = table.blocks[{language, id / 16 + 1}];
        block.resize(16);
        if (!block[id % 16].empty()) Fail(where, "duplicate entry");
        block[id % 16] = Utf8ToUtf16(Unescape(text, where), where);
        if (block[id % 16].empty()) Fail(where, "empty text");
        if (block[id % 16].size() > 0xFFFF) Fail(where, "text too long");
    }
    return table;
}

void WriteSource(const Table& table, const char* tablePath, std::ostream& out) {
    std::ostringstream directory;
    std::ostringstream units;
    std::size_t unitCount = 0;
    for (const auto& [key, entries] : table.blocks) {
        directory << "    {" << key.second << "u, " << key.first << "u, " << unitCount << "u},\n";
        for (const auto& entry : entries) {
            units << "    " << entry.size() << ",";
            for (const char16_t unit : entry) units << ' ' << static_cast<unsigned>(unit) << ',';
            units << '\n';
            unitCount += entry.size() + 1;
        }
    }
    out << "// Generated by orvstrtab from " << tablePath << "; do not edit.\n"
        << "#include <cstdint>\n\nnamespace {\n"
        << "struct BlockEntry { std::uint32_t blockNumber; std::uint32_t language; std::uint32_t offset; };\n"
        << "struct Image { std::uint32_t magic; std::uint32_t blockCount; const BlockEntry* blocks;"
        << " std::uint32_t unitCount; const char16_t* units; };\n"
        << "const BlockEntry kBlocks[] = {\n"
        << directory.str() << "    {0u, 0u, 0u}\n};\n"
        << "const char16_t kUnits[] = {\n"
        << units.str() << "    0\n};\n"
        << "}  // namespace\n\n"
        << "extern \"C\" __attribute__((visibility(\"default\"), used)) const Image orv_string_table_v1 = {\n"
        << "    0x5356524Fu, " << table.blocks.size() << "u, kBlocks, " << unitCount << "u, kUnits};\n";
}

// One STRINGTABLE per language; the resource compiler lays out the same blocks of 16 counted
// strings. Every unit that is not plain printable ASCII, and the quote and the backslash, is
// written as \xHHHH, which the compiler takes as exactly four hex digits.
void WriteResourceScript(const Table& table, const char* tablePath, std::ostream& out) {
    constexpr std::uint32_t kPrimaryLanguageBits = 10;
    out << "// Generated by orvstrtab from " << tablePath << "; do not edit.\n";
    std::uint32_t language = 0x10000;  // none yet
    for (const auto& [key, entries] : table.blocks) {
        if (key.first != language) {
            if (language != 0x10000) out << "END\n";
            language = key.first;
            out << "LANGUAGE " << (language & 0x3FFU) << ", " << (language >> kPrimaryLanguageBits)
                << "\nSTRINGTABLE\nBEGIN\n";
        }
        for (std::size_t index = 0; index < entries.size(); ++index) {
            if (entries[index].empty()) continue;
            out << "  " << (std::size_t{key.second - 1} * 16 + index) << ", L\"";
            for (const char16_t unit : entries[index]) {
                if (unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\\')
                    out << static_cast<char>(unit);
                else
                    out << "\\x" << std::hex << std::setw(4) << std::setfill('0') << static_cast<unsigned>(unit)
                        << std::dec;
            }
            out << "\"\n";
        }
    }
    if (language != 0x10000) out << "END\n";
}

void WriteNames(const Table& table, const char* tablePath, const std::string& nameSpace, std::ostream& out) {
    out << "// Generated by orvstrtab from " << tablePath << "; do not edit.\n"
        << "// The named string ids of the table.\n#pragma once\n\n#include <cstdint>\n\n";
    if (!nameSpace.empty()) out << "namespace " << nameSpace << " {\n\n";
    for (const auto& [id, name] : table.names) {
        out << "inline constexpr std::uint32_t " << name << " = 0x" << std::hex << std::uppercase << std::setw(4)
            << std::setfill('0') << id << std::dec << ";\n";
    }
    if (!nameSpace.empty()) out << "\n}  // namespace " << nameSpace << '\n';
}

[[noreturn]] void Usage() {
    std::cerr << "usage: orvstrtab <table.strings> <output.cpp>\n"
                 "       orvstrtab --rc <table.strings> <output.rc>\n"
                 "       orvstrtab --names [--namespace <name>] <table.strings> <output.h>\n";
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    bool names = false;
    bool resourceScript = false;
    std::string nameSpace;
    int next = 1;
    if (next < argc && std::strcmp(argv[next], "--rc") == 0) {
        resourceScript = true;
        ++next;
    } else if (next < argc && std::strcmp(argv[next], "--names") == 0) {
        names = true;
        ++next;
        if (next + 1 < argc && std::strcmp(argv[next], "--namespace") == 0) {
            nameSpace = argv[next + 1];
            next += 2;
        }
    }
    for (std::size_t start = 0; !nameSpace.empty();) {
        const std::size_t end = nameSpace.find("::", start);
        if (!IsIdentifier(nameSpace.substr(start, end - start))) Fail(nameSpace, "bad namespace");
        if (end == std::string::npos) break;
        start = end + 2;
    }
    if (argc - next != 2) Usage();
    const char* tablePath = argv[next];
    const char* outputPath = argv[next + 1];

    const Table table = ReadTable(tablePath);
    std::ofstream out(outputPath);
    if (names) {
        WriteNames(table, tablePath, nameSpace, out);
    } else if (resourceScript) {
        WriteResourceScript(table, tablePath, out);
    } else {
        WriteSource(table, tablePath, out);
    }
    if (!out) Fail(outputPath, "cannot write the output");
    return 0;
}
