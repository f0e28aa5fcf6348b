#!/usr/bin/env bash
# The main job on the embedded emulated cameras: installs what the build needs, builds the
# library and the example, detects an emulated camera and grabs images with it.
# Usage: scripts/demo.sh [camera-name-prefix] [image-count]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target grab_example
ORV_CAMERA_EMULATION="${ORV_CAMERA_EMULATION:-default}" build/release/bin/grab_example "${1:-}" "${2:-20}"
