#!/usr/bin/env bash
# Builds the Debian packages from a tree configured for /usr (the preset "package"), checks them
# with lintian, installs them on this machine (dpkg -i), builds the examples against the
# installed system package, runs them, the tool and the Python module on emulated cameras and
# purges the packages again on every way out, so that no file of them is left on the machine.
# Usage: ORV_TEST_PACKAGES=1 package_test.sh <source dir> <work dir>   (as root)
set -euo pipefail
source="$1"
work="$2"
# shellcheck source=tests/package/packageclaim.sh
source "$source/tests/package/packageclaim.sh"
orv_claim_packages

rm -rf "$work"
mkdir -p "$work/debs"
cmake --preset package -S "$source" -B "$work/build" >/dev/null
cmake --build "$work/build" -j "${ORV_JOBS:-$(nproc)}" >/dev/null
cpack --config "$work/build/CPackConfig.cmake" -B "$work/debs" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/debs/*.deb)
test ${#debs[@]} -eq ${#orv_packages[@]}

# Debian's checks: every error and warning fails (the tags that do not apply to us are
# overridden inside the packages, each with its reason).
command -v lintian >/dev/null || { echo "lintian is missing (scripts/install-deps.sh installs it)"; exit 1; }
for deb in "${debs[@]}"; do
  if ! report=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1); then
    printf 'lintian %s:\n%s\n' "$deb" "$report"
    exit 1
  fi
done
test "$(dpkg-deb --field "$work"/debs/liborvpylonwrapper3x3_*.deb Multi-Arch)" = same

PATH="/usr/sbin:/usr/bin:/sbin:/bin" dpkg -i "${debs[@]}" >/dev/null

export ORV_CAMERA_EMULATION=default
export ORV_REGISTRY_ROOT="$work/registry"
export PATH="/usr/bin:/bin"   # the SDK runtime is found in the installed library's folder

# multiarch: the library, its plugin, the CMake package and the pkg-config file below
# /usr/lib/<triplet>; nothing installed needs an RPATH
libdir="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
test -f "$libdir/libOrvPylonWrapper3x.so.3.0.0" && test -f "$libdir/orvpylonwrapper3x/libOrvCameraSdk.so"
test -f "$libdir/pkgconfig/orvpylonwrapper3x.pc"
for binary in /usr/bin/orvcam "$libdir/libOrvPylonWrapper3x.so.3.0.0" /usr/lib/python3/dist-packages/orvpylonwrapper3x/_native.*.so; do
  if readelf -d "$binary" | grep -E "RPATH|RUNPATH"; then exit 1; fi
done

cmake -S "$source/examples" -B "$work/example" >/dev/null
grep -q "OrvPylonWrapper3x_DIR:PATH=$libdir/cmake/OrvPylonWrapper3x" "$work/example/CMakeCache.txt"
cmake --build "$work/example" >/dev/null
output=$("$work/example/grab_example" "" 3)
echo "$output"
grep -q "^Grabbed 3 images (0 failed)" <<<"$output"

# shellcheck disable=SC2046
c++ "$source/examples/grab_example.cpp" -o "$work/pkgconfig-example" $(pkg-config --cflags --libs orvpylonwrapper3x)
output=$("$work/pkgconfig-example" "Emulated" 2)
echo "$output"
grep -q "^Grabbed 2 images (0 failed)" <<<"$output"

# shellcheck source=tests/install/strings_app.sh
source "$source/tests/install/strings_app.sh"
check_strings_app "$work/strings-app" /usr/libexec/orvpylonwrapper3x/orvstrtab

/usr/bin/orvcam --emulate list | grep "Emulated" >/dev/null

# the Python module from Debian's folder, with Debian's interpreter and Python's defaults (byte
# code written where it may be, also for -O): the package's scripts compile and remove it
python_defaults=(env -u PYTHONDONTWRITEBYTECODE -u PYTHONPYCACHEPREFIX -u PYTHONOPTIMIZE /usr/bin/python3)
(cd "$work" && "${python_defaults[@]}" -c "import orvpylonwrapper3x; print(orvpylonwrapper3x.__file__)") |
  grep -qx /usr/lib/python3/dist-packages/orvpylonwrapper3x/__init__.py
(cd "$work" && "${python_defaults[@]}" -O -c "import orvpylonwrapper3x")
output=$(cd "$work" && "${python_defaults[@]}" "$source/examples/python/grab.py" "" "$work/first.png")
echo "$output"
grep -q "^Grabbed 10 images (0 failed)" <<<"$output"
test -f "$work/first.png"

orv_release_packages "${debs[@]}"
