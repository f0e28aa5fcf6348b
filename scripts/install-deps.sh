#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing (idempotent).
# `install-deps.sh windows` adds the cross toolchain and Wine for the preset `windows`.
set -euo pipefail
packages=(build-essential cmake pkg-config libfmt-dev libboost-system-dev libgtest-dev libgmock-dev
          libbenchmark-dev nlohmann-json3-dev libcli11-dev libpng-dev python3
          # the Python module, its tests and its example
          pybind11-dev python3-pybind11 python3-dev python3-numpy python3-pytest python3-pil
          # the checks: clang for the public headers, clang-format and clang-tidy for the lint
          clang clang-format clang-tidy
          # the package test's check of the Debian packages
          lintian
          # GigE Vision: Aravis (its pkg-config file needs libusb's), and for the tests its fake
          # camera and command-line tool, and ip for the network namespace
          libaravis-dev libusb-1.0-0-dev aravis-tools aravis-tools-cli iproute2
          # the checks of a device's description before Aravis reads it: unzipping, XML
          zlib1g-dev libxml2-dev
          # orvcam's man page and bash completion, and their tests
          groff-base man-db bash-completion)
if [ "${1:-}" = windows ]; then
  # mingw-w64 (GCC with POSIX threads, for std::thread), windres and objdump, Wine to run the
  # tests, and GoogleTest's source to build it with the cross compiler
  packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 wine64 googletest)
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
