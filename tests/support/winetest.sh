#!/usr/bin/env bash
# Runs a test program of the Windows build under Wine (the emulator of the test programs).
# With ORV_TEST_SEED set (tests/CMakeLists.txt, orv_use_store), the current user's registry
# first gets that test's settings: the key HKEY_CURRENT_USER\SOFTWARE\Orvane is removed, then
# every <key path>/.values file below the seed folder (the .reg value syntax) is imported.
# The tests share the prefix's registry, so CTest runs those one at a time (RESOURCE_LOCK).
set -euo pipefail
wine=/usr/lib/wine/wine64
if [ -n "${ORV_TEST_SEED:-}" ]; then
  "$wine" reg delete 'HKEY_CURRENT_USER\SOFTWARE\Orvane' /f >/dev/null 2>&1 || true
  if [ -d "$ORV_TEST_SEED" ]; then
    script="$WINEPREFIX/orv-test-seed.reg"
    {
      echo REGEDIT4
      find "$ORV_TEST_SEED" -name .values | while read -r values; do
        key=${values#"$ORV_TEST_SEED"/}
        key=${key%/.values}
        printf '\n[%s]\n' "${key//\//\\}"
        cat "$values"
      done
    } >"$script"
    "$wine" reg import "Z:${script//\//\\}" >/dev/null 2>&1
  fi
fi
exec "$wine" "$@"
