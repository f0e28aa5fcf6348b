#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds the examples against the installed
# package (CMake and pkg-config) the way a customer does, runs them and checks their output.
# Usage: install_test.sh <build dir> <source dir> <work dir>
set -euo pipefail
build="$1"
source="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
test -f "$prefix/include/orvpylonwrapper3x/orvpylonwrapper3x.h"
# the versioned library with its links; the SDK runtime, loaded by its plain name, unversioned
test -f "$prefix/lib/libOrvPylonWrapper3x.so.3.0.0"
test "$(readlink "$prefix/lib/libOrvPylonWrapper3x.so.3")" = libOrvPylonWrapper3x.so.3.0.0
test "$(readlink "$prefix/lib/libOrvPylonWrapper3x.so")" = libOrvPylonWrapper3x.so.3
readelf -d "$prefix/lib/libOrvPylonWrapper3x.so.3.0.0" | grep >/dev/null 'SONAME.*\[libOrvPylonWrapper3x\.so\.3\]'
test -f "$prefix/lib/libOrvCameraSdk.so" && ! test -L "$prefix/lib/libOrvCameraSdk.so"
# the string-table generator is a build tool: libexec, not bin
test -x "$prefix/libexec/orvpylonwrapper3x/orvstrtab"
test ! -e "$prefix/bin/orvstrtab"

export ORV_CAMERA_EMULATION=default
export ORV_REGISTRY_ROOT="$work/registry"
export PATH="/usr/bin:/bin"   # the SDK runtime is found beside the installed library

cmake -S "$source/examples" -B "$work/cmake-example" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake-example" >/dev/null
readelf -d "$work/cmake-example/grab_example" | grep >/dev/null 'NEEDED.*\[libOrvPylonWrapper3x\.so\.3\]'
output=$("$work/cmake-example/grab_example" "" 3)
echo "$output"
grep -q "^Grabbed 3 images (0 failed)" <<<"$output"

flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs orvpylonwrapper3x)
# shellcheck disable=SC2086
c++ "$source/examples/grab_example.cpp" -o "$work/pkgconfig-example" $flags -Wl,-rpath,"$prefix/lib"
output=$("$work/pkgconfig-example" "Emulated" 2)
echo "$output"
grep -q "^Grabbed 2 images (0 failed)" <<<"$output"

# The Python package in the prefix's site folder, imported by Debian's interpreter.
site=$(sed -n 's/^ORV_PYTHON_INSTALL_DIR:STRING=//p' "$build/CMakeCache.txt")
output=$(cd "$work" && PYTHONPATH="$prefix/$site" /usr/bin/python3 "$source/examples/python/grab.py" "" "$work/first.png")
echo "$output"
grep -q "^Grabbed 10 images (0 failed)" <<<"$output"
test -f "$work/first.png"

# an application's own string table, compiled by the installed generator through the package
mkdir -p "$work/strings-app"
printf '0x0001=kAppHello 0x409 Hello\n0x0001 0x407 Hallo\n' >"$work/strings-app/app.strings"
cat >"$work/strings-app/main.cpp" <<'EOF'
#include "appstringids.h"
int main() { return App::kAppHello == 1 ? 0 : 1; }
EOF
cat >"$work/strings-app/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(StringsApp LANGUAGES CXX)
find_package(OrvPylonWrapper3x REQUIRED)
add_executable(strings_app main.cpp)
target_link_libraries(strings_app PRIVATE OrvPylonWrapper3x::OrvPylonWrapper3x)
orv_add_string_table(strings_app app.strings NAMESPACE App)
EOF
cmake -S "$work/strings-app" -B "$work/strings-app/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/strings-app/build" --verbose | grep -F "$prefix/libexec/orvpylonwrapper3x/orvstrtab" >/dev/null
"$work/strings-app/build/strings_app"
