#!/usr/bin/env bash
# Installs what the build needs, configures, builds and runs every test.
# Usage: scripts/test.sh [preset]   (default, asan, tsan, release; default: default)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
