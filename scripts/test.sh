#!/usr/bin/env bash
# Installs what the build needs, configures, builds and runs every test.
# Usage: scripts/test.sh [preset]   (default, asan, tsan, release, windows; default: default)
# ORV_JOBS caps the parallel build and test jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
jobs="${ORV_JOBS:-$(nproc)}"
if [ "$preset" = windows ]; then
  scripts/install-deps.sh windows
else
  scripts/install-deps.sh
fi
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
# A failing test shows its output in the log, so that a failure seen once can be read.
ctest --preset "$preset" -j "$jobs" --output-on-failure
