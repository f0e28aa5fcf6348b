# shellcheck shell=bash
# Sourced by the install and package tests: an application's own string table, compiled by the
# installed generator through the CMake package.
# check_strings_app <work folder> <the generator's expected path> [cmake arguments...]
check_strings_app() {
  local folder="$1" generator="$2"
  shift 2
  mkdir -p "$folder"
  printf '0x0001=kAppHello 0x409 Hello\n0x0001 0x407 Hallo\n' >"$folder/app.strings"
  cat >"$folder/main.cpp" <<'CPP'
#include "appstringids.h"
int main() { return App::kAppHello == 1 ? 0 : 1; }
CPP
  cat >"$folder/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(StringsApp LANGUAGES CXX)
find_package(OrvPylonWrapper3x REQUIRED)
add_executable(strings_app main.cpp)
target_link_libraries(strings_app PRIVATE OrvPylonWrapper3x::OrvPylonWrapper3x)
orv_add_string_table(strings_app app.strings NAMESPACE App)
CMAKE
  cmake -S "$folder" -B "$folder/build" "$@" >/dev/null
  cmake --build "$folder/build" --verbose | grep -F "$generator" >/dev/null
  "$folder/build/strings_app"
}
