#!/usr/bin/env bash
# Runs the README's main-job command in a fresh clone with a fresh home folder, so that a
# target the main job needs but that only an earlier full build made cannot go unnoticed.
# Usage: scripts/ci/fresh-clone-demo.sh
set -euo pipefail
source_tree="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

git clone -q "$source_tree" "$work/clone"
mkdir "$work/home"
command=$(sed -n '/^The main job/,/^```$/{/^```sh$/,/^```$/p}' "$source_tree/README.md" | sed -n '2p')
[ -n "$command" ] || { echo "fresh-clone-demo: no main-job command found in README.md" >&2; exit 1; }
echo "fresh-clone-demo: running '$command' in a fresh clone"
# Only what a new user has: no settings of this machine's user, no emulation or trace variables.
status=0
(cd "$work/clone" && env -i PATH="/usr/sbin:/usr/bin:/sbin:/bin" HOME="$work/home" bash -c "$command") \
  > "$work/output.txt" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/output.txt"
  echo "fresh-clone-demo: the main job exited with $status" >&2
  exit 1
fi
tail -n 3 "$work/output.txt"
images=$(find "$work/clone/frames" -name '*.png' 2>/dev/null | wc -l)
[ "$images" -eq 20 ] || { echo "fresh-clone-demo: expected 20 images in frames/, found $images" >&2; exit 1; }
echo "fresh-clone-demo: 20 images written"
