#!/usr/bin/env bash
# Builds the Debian packages, installs them on this machine (dpkg -i), builds the examples
# against the installed system package, runs them on emulated cameras and removes the
# packages again on every way out, so the machine is left as it was found.
# Usage: package_test.sh <build dir> <source dir> <work dir>   (as root)
set -euo pipefail
build="$1"
source="$2"
work="$3"
packages=(orvcam liborvpylonwrapper3x-dev liborvpylonwrapper3x-3)

# one run at a time on the machine; packages a user installed are not ours to remove
exec 9>/run/lock/orvpylonwrapper3x-package-test.lock
flock 9
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    echo "package test skipped: $package is already installed on this machine"
    exit 0
  fi
done

rm -rf "$work"
mkdir -p "$work/debs"
cpack --config "$build/CPackConfig.cmake" -B "$work/debs" >/dev/null

# purged (no trace in dpkg's database); dpkg needs the sbin folders, PATH is narrowed below
remove_packages() { PATH="/usr/sbin:/usr/bin:/sbin:/bin" dpkg --purge "${packages[@]}" >/dev/null || true; }
trap remove_packages EXIT
dpkg -i "$work/debs"/*.deb >/dev/null

export ORV_CAMERA_EMULATION=default
export ORV_REGISTRY_ROOT="$work/registry"
export PATH="/usr/bin:/bin"   # the SDK runtime is found beside the installed library

cmake -S "$source/examples" -B "$work/example" >/dev/null
grep -q "OrvPylonWrapper3x_DIR:PATH=/usr/lib/cmake/OrvPylonWrapper3x" "$work/example/CMakeCache.txt"
cmake --build "$work/example" >/dev/null
output=$("$work/example/grab_example" "" 3)
echo "$output"
grep -q "^Grabbed 3 images (0 failed)" <<<"$output"

# shellcheck disable=SC2046
c++ "$source/examples/grab_example.cpp" -o "$work/pkgconfig-example" $(pkg-config --cflags --libs orvpylonwrapper3x)
output=$("$work/pkgconfig-example" "Emulated" 2)
echo "$output"
grep -q "^Grabbed 2 images (0 failed)" <<<"$output"

/usr/bin/orvcam --emulate list | grep "Emulated" >/dev/null

remove_packages
trap - EXIT
for package in "${packages[@]}"; do
  if dpkg-query -W "$package" >/dev/null 2>&1; then exit 1; fi
done
test ! -e /usr/lib/libOrvPylonWrapper3x.so.3
