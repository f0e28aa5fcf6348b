#!/usr/bin/env bash
# orvcam.exe under Wine on the built-in emulated cameras: the list, a grab as PGM files (the
# Windows build's default) and one as raw bytes with their sidecars; PNG is refused by name, and
# the help offers the formats this build writes, PNG not among them.
# Usage: windows_test.sh <orvcam.exe> <work folder>
set -euo pipefail
orvcam=$1
work=$2
wine=/usr/lib/wine/wine64
rm -rf "$work"
mkdir -p "$work"
winepath() { local path=$1; echo "Z:${path//\//\\}"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

list=$("$wine" "$orvcam" --emulate list)
grep -Eq '^BaslerGigE +Emulated GigE' <<<"$list" || fail "list: $list"
grep -Eq '^Basler1394 +Emulated 1394' <<<"$list" || fail "list: $list"

"$wine" "$orvcam" --emulate grab "Emulated GigE" -n 3 -o "$(winepath "$work/pgm")" >"$work/grab.out"
grep -q '^Grabbed 3 images, 0 failed' "$work/grab.out" || fail "grab: $(cat "$work/grab.out")"
for n in 1 2 3; do
  file="$work/pgm/image-000$n.pgm"
  [ "$(head -c 2 "$file")" = P5 ] || fail "$file is no PGM"
done

"$wine" "$orvcam" --emulate grab "Emulated GigE" -n 2 -f raw -o "$(winepath "$work/raw")" >/dev/null
for n in 1 2; do
  [ -s "$work/raw/image-000$n.raw" ] || fail "image-000$n.raw missing"
  grep -q '"width"' "$work/raw/image-000$n.json" || fail "image-000$n.json has no width"
done

if "$wine" "$orvcam" --emulate grab "Emulated GigE" -n 1 -f png >"$work/png.out" 2>&1; then
  fail "PNG was accepted"
fi
grep -q 'png not in {pgm,raw}' "$work/png.out" || fail "png: $(cat "$work/png.out")"
for command in "" grab; do
  help=$("$wine" "$orvcam" $command --help | tr -d '\r')
  ! grep -qi png <<<"$help" || fail "orvcam $command --help names PNG: $(grep -i png <<<"$help")"
done
grep -q 'File format: pgm (PPM for colour) or raw bytes' <<<"$help" || fail "grab --help: $help"
grep -q 'image-0001.pgm, \.\.\.' <<<"$help" || fail "grab --help: $help"
echo "orvcam under Wine: list, PGM and raw grabs, the help"
