#!/usr/bin/env bash
# Installs what the build needs, builds the benchmark programs of the release preset, runs each
# briefly (five repetitions, the median reported) and prints one Markdown table of the results
# and the ratios of the speed targets. The GigE Vision benchmark runs inside a network namespace
# that has only lo (tests/gigevision/innetns.sh), with its fake camera, and so does the served
# camera's (orvcam-serve beside a minimal libaravis client); where none can be made they are
# left out.
# Usage: scripts/bench.sh [seconds per benchmark and repetition]   (default 0.2)
set -euo pipefail
cd "$(dirname "$0")/.."
min_time="${1:-0.2}"
scripts/install-deps.sh >&2
# Only the table goes to standard output; the build and the progress go to standard error.
cmake --preset release >&2
cmake --build --preset release --target benchmarks orvbench_native -j "$(nproc)" >&2

reports="$(mktemp -d)"
trap 'rm -rf "$reports"' EXIT
mapfile -t programs < build/release/benchmark-programs.txt
report_files=()
for program in "${programs[@]}"; do
  [ -n "$program" ] || continue
  name="$(basename "$program")"
  # Repetitions in random order, so that paths compared in a ratio meet the machine's drift
  # alike; the string lookups keep their order, the first must run before a language is stored.
  order=(--benchmark_enable_random_interleaving=true)
  [ "$name" = stringresource_bench ] && order=()
  # Discovery and the fake camera never leave a namespace of only lo.
  runner=()
  case "$name" in gige_grab_bench|served_grab_bench) runner=(bash tests/gigevision/innetns.sh) ;; esac
  echo "running $name" >&2
  status=0
  "${runner[@]}" "$program" --benchmark_min_time="$min_time" --benchmark_repetitions=5 "${order[@]}" \
    --benchmark_report_aggregates_only=true --benchmark_format=json > "$reports/$name.json" || status=$?
  if [ "$status" -eq 77 ]; then
    echo "skipped $name: it needs a network namespace and the fake camera (aravis-tools)" >&2
    continue
  fi
  [ "$status" -eq 0 ] || exit "$status"
  report_files+=("$reports/$name.json")
done
# The Python callback beside a C++ callback in one process (Debian's interpreter).
echo "running python_grab_bench" >&2
PYTHONPATH="build/release/python:build/release/python/bench" \
  /usr/bin/python3 python/bench/grab_bench.py "$(python3 -c "print(max(0.5, 2 * $min_time))")" 5 \
  > "$reports/python_grab_bench.json"
report_files+=("$reports/python_grab_bench.json")
python3 scripts/benchtable.py "${report_files[@]}"
