#!/usr/bin/env bash
# Runs a test program inside a network namespace of its own that has only lo, so that no
# GigE Vision packet (discovery broadcasts included) can leave the machine. Under CI=true a
# namespace that cannot be made fails the test; elsewhere the test is skipped (exit 77).
# Usage: innetns.sh <program> [arguments...]
set -euo pipefail
if [ "${ORV_TEST_NETNS:-}" != "1" ]; then
  for unshare in "unshare --net" "unshare --net --map-root-user"; do
    if $unshare true 2>/dev/null; then
      exec env ORV_TEST_NETNS=1 $unshare "$0" "$@"
    fi
  done
  reason="no network namespace can be made here (unshare --net is refused), and GigE Vision tests run only inside one"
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
exec "$@"
