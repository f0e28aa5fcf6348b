#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz (the fuzz preset: clang with ASan and UBSan,
# coverage for the project's own code) and runs them.
#
# Usage: scripts/fuzz.sh [SECONDS]
#          every harness for SECONDS (default 300), all at once, each on a working corpus below
#          build/fuzz/corpus/ that starts from its seeds and grows from run to run; an input that
#          crashes ends that harness and is written to build/fuzz/findings/<harness>/ (keep it in
#          tests/fuzz/<harness>/crashers/ once it is fixed or handed on).
#        scripts/fuzz.sh --regression [SECONDS]
#          for CI: every kept crasher once, then each harness in turn for SECONDS (default 20,
#          80 s for the four) over its seeds and crashers.
# The executions of each harness are printed at the end. Discovery of GigE Vision cameras stays
# off in the description harness, so no packet leaves the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

harnesses=(description values formatters devicedescription gvcp)
# Descriptions may be large: long enough for deep nesting (a device's, zipped or plain, up to
# 64 KB); templates long enough to repeat a wide conversion hundreds of times (the formatters'
# bound on the whole text); values files are short.
declare -A max_len=([description]=200000 [values]=4096 [formatters]=16384 [devicedescription]=65536 [gvcp]=4096)

mode=run
if [ "${1:-}" = "--regression" ]; then
  mode=regression
  shift
fi
default_seconds=300
[ "$mode" = regression ] && default_seconds=20
seconds="${1:-$default_seconds}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [--regression] [SECONDS]" >&2; exit 2 ;;
esac

scripts/install-deps.sh
# libFuzzer and the sanitizer runtimes of Debian's clang.
if [ ! -f "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq libclang-rt-dev
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))"

work="$PWD/build/fuzz"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# fuzz <harness> <log> <corpus folders...>: one time-boxed run.
fuzz() {
  local harness="$1" log="$2"
  shift 2
  mkdir -p "$work/findings/$harness"
  "$work/bin/fuzz_$harness" -max_total_time="$seconds" -max_len="${max_len[$harness]}" -timeout=25 \
    -dict="tests/fuzz/$harness/dictionary" -artifact_prefix="$work/findings/$harness/" -print_final_stats=1 \
    "$@" >"$log" 2>&1
}

executions() { grep -o 'stat::number_of_executed_units: *[0-9]*' "$1" | grep -o '[0-9]*$' || echo "?"; }

status=0
if [ "$mode" = regression ]; then
  for harness in "${harnesses[@]}"; do
    crashers=(tests/fuzz/"$harness"/crashers/*)
    if [ -e "${crashers[0]}" ]; then
      if ! "$work/bin/fuzz_$harness" "${crashers[@]}" >"$work/$harness-crashers.log" 2>&1; then
        echo "fuzz: $harness: a kept crasher fails again (log: build/fuzz/$harness-crashers.log)" >&2
        status=1
        continue
      fi
    fi
    corpus="$work/regression/$harness"
    rm -rf "$corpus" && mkdir -p "$corpus"
    kept=("tests/fuzz/$harness/seeds")
    [ -d "tests/fuzz/$harness/crashers" ] && kept+=("tests/fuzz/$harness/crashers")
    if fuzz "$harness" "$work/$harness-regression.log" "$corpus" "${kept[@]}"; then
      echo "fuzz: $harness: $(executions "$work/$harness-regression.log") executions in ${seconds}s, nothing found"
    else
      echo "fuzz: $harness: a finding (log: build/fuzz/$harness-regression.log, input in build/fuzz/findings/$harness/)" >&2
      status=1
    fi
  done
  exit "$status"
fi

declare -A pids
for harness in "${harnesses[@]}"; do
  mkdir -p "$work/corpus/$harness"
  fuzz "$harness" "$work/$harness.log" "$work/corpus/$harness" "tests/fuzz/$harness/seeds" &
  pids[$harness]=$!
done
for harness in "${harnesses[@]}"; do
  if wait "${pids[$harness]}"; then
    echo "fuzz: $harness: $(executions "$work/$harness.log") executions in ${seconds}s, nothing found"
  else
    echo "fuzz: $harness: a finding after $(executions "$work/$harness.log") executions (log: build/fuzz/$harness.log, input in build/fuzz/findings/$harness/)" >&2
    status=1
  fi
done
exit "$status"
