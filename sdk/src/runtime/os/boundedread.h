// The reading of a file's bytes that both forms of ReadRegularFile share (portable): to the
// end, but never past the limit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "runtime/os/os.h"

namespace OrvSdk::Os {

// size: what the system says the file holds. readSome(char* into, std::size_t room) gives the
// bytes it read (0 at the end), or nullopt on an error, after which failed() gives the
// system's text of it. The file may grow while it is read, and some tell no size: reading on
// up to one byte beyond the limit tells.
template <typename ReadSome, typename Failed>
FileRead ReadWithin(std::uint64_t size, std::uint64_t limit, ReadSome&& readSome, Failed&& failed) {
    FileRead result;
    result.outcome = FileRead::Outcome::TooLarge;
    if (size > limit) return result;
    const auto bound = static_cast<std::size_t>(limit);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t length = 0;
    while (length <= bound) {
        if (length == text.size()) text.resize(std::min(text.size() * 2, bound + 1));
        const std::optional<std::size_t> count = readSome(&text[length], text.size() - length);
        if (!count) return failed();
        if (*count == 0) break;
        length += *count;
    }
    if (length > bound) return result;
    text.resize(length);
    result.outcome = FileRead::Outcome::Read;
    result.text = std::move(text);
    return result;
}

}  // namespace OrvSdk::Os
