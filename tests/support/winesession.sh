#!/usr/bin/env bash
# The Wine session of the Windows build's tests, for the prefix that WINEPREFIX names.
# start: a persistent wineserver for the prefix (each test program then starts in milliseconds
#        instead of seconds), in a session of its own and with its output sent to /dev/null,
#        since a server that holds CTest's pipes makes CTest wait for it; it goes to the
#        background by itself once it serves (setsid --wait waits for that). Then wineboot,
#        which makes the prefix if it is missing and starts the session's own services, which
#        live as long as the server and would hold the pipes of the first test otherwise.
# stop:  ends that wineserver.
set -euo pipefail
: "${WINEPREFIX:?names the prefix of the build}"
wineserver=/usr/lib/wine/wineserver64
case "${1:-}" in
start)
  mkdir -p "$WINEPREFIX" "$HOME"
  # (a server that runs for the prefix already serves as well)
  setsid --wait "$wineserver" -p </dev/null >/dev/null 2>&1 || true
  /usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
  ;;
stop)
  "$wineserver" -k </dev/null >/dev/null 2>&1 || true
  ;;
*)
  echo "usage: winesession.sh start|stop" >&2
  exit 2
  ;;
esac
