#!/usr/bin/env bash
# orvcam's man page and bash completion land where man and bash-completion look for them when
# the tool's component is installed into a prefix.
# Usage: orvcam_files_test.sh <build dir> <source dir> <work dir>
set -euo pipefail
build="$1"
source="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" --component tool >/dev/null
test -x "$prefix/bin/orvcam"
# the served camera, a program of its own installed with the tool
"$prefix/bin/orvcam-serve" --help | grep -q -- "--address"
gzip -dc "$prefix/share/man/man1/orvcam-serve.1.gz" | cmp - "$source/apps/orvcam/orvcam-serve.1"

# the page compressed without name or time stamp, the same text as the source
page="$prefix/share/man/man1/orvcam.1.gz"
gzip -t "$page"
gzip -dc "$page" | cmp - "$source/apps/orvcam/orvcam.1"
# the gzip header: no name (flags 0), no time stamp, best compression (extra flags 2)
header=$(od -An -tu1 -j3 -N6 "$page" | tr -s ' ')
if [ "$header" != " 0 0 0 0 0 2" ]; then
  echo "$page: gzip header bytes 3 to 8 are$header, not those of gzip -9n"
  exit 1
fi
MANPATH="$prefix/share/man" man -w orvcam | grep -qxF "$page"
MANPATH="$prefix/share/man" MANWIDTH=80 man orvcam 2>/dev/null | grep -q '^EXIT STATUS'

# bash-completion's loader finds the script by the command's name below the prefix
completion="$prefix/share/bash-completion/completions/orvcam"
cmp "$completion" "$source/apps/orvcam/completion/orvcam.bash"
XDG_DATA_DIRS="$prefix/share" bash -c '
  source /usr/share/bash-completion/bash_completion
  __load_completion orvcam && complete -p orvcam' | grep -q -- '-F _orvcam orvcam$'
