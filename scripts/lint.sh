#!/usr/bin/env bash
# The style and static-analysis checks: clang-format over every C++ file of the tree (no file
# may change), then clang-tidy (.clang-tidy) over every translation unit of ours in the
# default preset's compile database and in the windows preset's (the Windows platform layer
# and every Windows branch), in parallel, then a clang build of everything but the tests (the
# clang preset), whose conversion warnings are errors (cmake/OrvCompileOptions.cmake).
# Usage: scripts/lint.sh [--format-only]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows

mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.inc')
echo "lint: clang-format over ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"
[ "${1:-}" = "--format-only" ] && exit 0

# The default preset writes the compile database; the build makes the generated headers.
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" >/dev/null
# Our translation units only: the generated string tables below build/ are not ours to lint.
echo "lint: clang-tidy over the compile database"
run-clang-tidy -quiet -p build/default -j "$(nproc)" "^$PWD/(src|sdk|apps|bench|tests|buildtools|examples|python)/" \
  > build/default/clang-tidy.log 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' build/default/clang-tidy.log | grep -E "(warning|error):" | sort -u
  echo "lint: clang-tidy found the problems above (full log: build/default/clang-tidy.log)" >&2
  exit 1
}
# The Windows build's translation units as clang sees them for the mingw-w64 target: with the
# C++ headers of the cross GCC (clang looks for them below a version folder without "-posix")
# and without the one GCC-only flag of that build.
echo "lint: clang-tidy over the Windows build's compile database"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" >/dev/null
mkdir -p build/windows/tidy
sed 's/ -fno-keep-inline-dllexport//g' build/windows/compile_commands.json >build/windows/tidy/compile_commands.json
mingw_cxx=$(x86_64-w64-mingw32-g++-posix -print-file-name=include/c++)
run-clang-tidy -quiet -p build/windows/tidy -j "$(nproc)" -extra-arg=--target=x86_64-w64-mingw32 \
  -extra-arg=-isystem"$mingw_cxx" -extra-arg=-isystem"$mingw_cxx/x86_64-w64-mingw32" -extra-arg=-isystem"$mingw_cxx/backward" \
  "^$PWD/(src|sdk|apps|bench|tests|buildtools|examples|python)/" >build/windows/clang-tidy.log 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' build/windows/clang-tidy.log | grep -E "(warning|error):" | sort -u
  echo "lint: clang-tidy found the problems above in the Windows build (full log: build/windows/clang-tidy.log)" >&2
  exit 1
}
echo "lint: a clang build with the conversion warnings"
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$(nproc)" > build/clang/build.log 2>&1 || {
  grep -E "(warning|error):" build/clang/build.log | sort -u
  echo "lint: the clang build failed (full log: build/clang/build.log)" >&2
  exit 1
}
echo "lint: clean"
