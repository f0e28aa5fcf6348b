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
# the versioned library with its links; the SDK runtime, the library's plugin, unversioned in
# its private folder
test -f "$prefix/lib/libOrvPylonWrapper3x.so.3.0.0"
test "$(readlink "$prefix/lib/libOrvPylonWrapper3x.so.3")" = libOrvPylonWrapper3x.so.3.0.0
test "$(readlink "$prefix/lib/libOrvPylonWrapper3x.so")" = libOrvPylonWrapper3x.so.3
readelf -d "$prefix/lib/libOrvPylonWrapper3x.so.3.0.0" | grep >/dev/null 'SONAME.*\[libOrvPylonWrapper3x\.so\.3\]'
test -f "$prefix/lib/orvpylonwrapper3x/libOrvCameraSdk.so" && ! test -L "$prefix/lib/orvpylonwrapper3x/libOrvCameraSdk.so"
test ! -e "$prefix/lib/libOrvCameraSdk.so"
# the Debian packages' own files only in the packages
test ! -e "$prefix/share/doc" && test ! -e "$prefix/share/lintian"
# the string-table generator is a build tool: libexec, not bin
test -x "$prefix/libexec/orvpylonwrapper3x/orvstrtab"
test ! -e "$prefix/bin/orvstrtab"

export ORV_CAMERA_EMULATION=default
export ORV_REGISTRY_ROOT="$work/registry"
export PATH="/usr/bin:/bin"   # the SDK runtime is found in the installed library's folder

# the tool finds the library through its RPATH outside the system's folders
readelf -d "$prefix/bin/orvcam" | grep -F >/dev/null "Library runpath: [\$ORIGIN/../lib]"
"$prefix/bin/orvcam" --emulate list | grep "Emulated" >/dev/null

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
# shellcheck source=tests/install/strings_app.sh
source "$source/tests/install/strings_app.sh"
check_strings_app "$work/strings-app" "$prefix/libexec/orvpylonwrapper3x/orvstrtab" -DCMAKE_PREFIX_PATH="$prefix"
