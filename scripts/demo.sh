#!/usr/bin/env bash
# The main job on the embedded emulated cameras: installs what the build needs, builds the
# library and orvcam, detects an emulated camera with DetectCamera, grabs images through the
# callback into PNG files and prints the summary.
# Usage: scripts/demo.sh [image-count] [output-folder]   (default: 20 images into ./frames)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target orvcam
build/release/bin/orvcam grab --emulate --count "${1:-20}" --out "${2:-frames}"
