// What the harnesses share: a broken property of the code under test ends the run as a crash,
// which libFuzzer reports with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace OrvFuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void Check(bool condition, const char* what) {
    if (!condition) Fail(what);
}

}  // namespace OrvFuzz
