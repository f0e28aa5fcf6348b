#!/usr/bin/env bash
# The style and static-analysis checks: clang-format over every C++ file of the tree (no file
# may change), then clang-tidy (.clang-tidy) over every translation unit of ours in the
# default preset's compile database, in parallel, then a clang build of everything but the
# tests (the clang preset), whose conversion warnings are errors (cmake/OrvCompileOptions.cmake).
# Usage: scripts/lint.sh [--format-only]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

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
echo "lint: a clang build with the conversion warnings"
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$(nproc)" > build/clang/build.log 2>&1 || {
  grep -E "(warning|error):" build/clang/build.log | sort -u
  echo "lint: the clang build failed (full log: build/clang/build.log)" >&2
  exit 1
}
echo "lint: clean"
