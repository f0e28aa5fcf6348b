#!/usr/bin/env bash
# The Windows build installed into a folder of its own: the files an application needs, then the
# example application built with mingw-w64 against that folder's CMake package (not the build
# tree) and run under Wine with only the folder's bin in its PATH, which detects an emulated
# camera by name and grabs from it; the installed orvcam.exe lists the emulated cameras.
# Usage: windows_install_test.sh <build dir> <source dir> <work dir>
set -euo pipefail
build=$1
source=$2
work=$3
wine=/usr/lib/wine/wine64
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/OrvPylonWrapper3x_v140_x64.dll bin/OrvCameraSdk.dll bin/orvcam.exe \
  bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll \
  lib/libOrvPylonWrapper3x_v140_x64.dll.a include/orvpylonwrapper3x/orvpylonwrapper3x.h \
  lib/cmake/OrvPylonWrapper3x/OrvPylonWrapper3xConfig.cmake; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
# the SDK runtime is loaded, never linked: no import library of it
[ ! -e "$prefix/lib/libOrvCameraSdk.dll.a" ] || fail "the SDK runtime's import library is installed"
grep -q -- '-lOrvPylonWrapper3x_v140_x64' "$prefix/lib/pkgconfig/orvpylonwrapper3x.pc" || fail "pkg-config names another library"

# (the toolchain finds packages below the mingw-w64 root only: the package's folder is named)
cmake -S "$source/examples" -B "$work/example" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DOrvPylonWrapper3x_DIR="$prefix/lib/cmake/OrvPylonWrapper3x" >/dev/null
cmake --build "$work/example" >/dev/null
[ -f "$work/example/grab_example.exe" ] || fail "the example did not build"
[ ! -e "$work/example/OrvPylonWrapper3x_v140_x64.dll" ] || fail "the example has a DLL of its own"

export ORV_CAMERA_EMULATION=default
export WINEPATH="Z:${prefix//\//\\}\\bin"
output=$("$wine" "$work/example/grab_example.exe" "Emulated 1394" 2 | tr -d '\r')
echo "$output"
grep -q "Emulated 1394" <<<"$output" || fail "the example did not detect the camera by name"
grep -q "^Grabbed 2 images (0 failed)" <<<"$output" || fail "the example did not grab"

list=$("$wine" "$prefix/bin/orvcam.exe" --emulate list | tr -d '\r')
grep -Eq '^BaslerGigE +Emulated GigE' <<<"$list" || fail "orvcam list: $list"
echo "installed folder: the DLL, its SDK runtime, orvcam.exe; the example built against it detects and grabs"
