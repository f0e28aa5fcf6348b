#!/usr/bin/env bash
# Runs a test program inside a network namespace of its own that has only lo, so that no
# GigE Vision packet (discovery broadcasts included) can leave the machine. The namespace has
# its own process ids too, with this script as its first process: when the script ends, or is
# killed with the test (a timeout), the kernel ends every process left in it, so no fake
# camera outlives its test. Under CI=true a namespace that cannot be made fails the test;
# elsewhere the test is skipped (exit 77).
# Usage: innetns.sh <program> [arguments...]
set -euo pipefail
if [ "${ORV_TEST_NETNS:-}" != "1" ]; then
  # --kill-child: unshare's own end (a killed test) kills the namespace's first process.
  # --mount-proc: /proc of the namespace's own process ids, which LeakSanitizer reads threads by.
  for unshare in "unshare --net --pid --fork --kill-child --mount-proc" \
                 "unshare --net --pid --fork --kill-child --mount-proc --map-root-user"; do
    if $unshare true 2>/dev/null; then
      exec env ORV_TEST_NETNS=1 $unshare "$0" "$@"
    fi
  done
  reason="no network namespace can be made here (unshare --net --pid is refused), and GigE Vision tests run only inside one"
  if [ "${CI:-}" = "true" ]; then
    echo "FAILED: $reason" >&2
    exit 1
  fi
  echo "SKIPPED: $reason"
  exit 77
fi
ip link set lo up
interfaces="$(ip -o link show | awk -F': ' '{print $2}' | tr '\n' ' ')"
if [ "$interfaces" != "lo " ]; then
  echo "FAILED: the namespace has interfaces besides lo: $interfaces" >&2
  exit 1
fi
# Not exec: this shell stays the namespace's first process, which reaps and, as it exits,
# takes every other process of the namespace with it.
status=0
"$@" || status=$?
exit "$status"
