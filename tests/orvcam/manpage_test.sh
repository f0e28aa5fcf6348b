#!/usr/bin/env bash
# The man page renders without a warning, and documents every command and option that the
# program's help shows, so that the page cannot fall behind the program.
# Usage: manpage_test.sh <orvcam> <orvcam.1>
set -euo pipefail
orvcam="$1"
page="$2"

warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "groff warns about $page:"
  echo "$warnings"
  exit 1
fi
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "man warns about $page:"
  echo "$warnings"
  exit 1
fi

# The page as text: no bold, underline or colour; one section at a time.
text=$(groff -man -Tascii -P-c -P-b -P-u "$page")
section() { sed -n "/^$1\$/,/^[A-Z][A-Z ]*\$/p" <<<"$text"; }
commands_section=$(section COMMANDS)
options_section=$(section OPTIONS)

failed=0
commands=$("$orvcam" --help | sed -n '/^Subcommands:/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p')
[ -n "$commands" ] || { echo "no commands in orvcam --help"; exit 1; }
for command in $commands; do
  # each command is a tag of its own in COMMANDS
  if ! grep -qE "^ {7}$command( |\$)" <<<"$commands_section"; then
    echo "the man page does not describe the command '$command'"
    failed=1
  fi
  options=$("$orvcam" "$command" --help | grep -oE '(^|[ ,])--?[A-Za-z][-A-Za-z0-9]*' | sed 's/^[ ,]*//' | sort -u)
  for option in $options; do
    if ! grep -qE -- "(^|[^-A-Za-z0-9])$option([^-A-Za-z0-9]|\$)" <<<"$options_section"; then
      echo "the man page does not describe the option '$option' (orvcam $command --help)"
      failed=1
    fi
  done
done
for option in $("$orvcam" --help | sed -n '/^Options:/,/^$/p' | grep -oE '(^|[ ,])--?[A-Za-z][-A-Za-z0-9]*' | sed 's/^[ ,]*//'); do
  if ! grep -qE -- "(^|[^-A-Za-z0-9])$option([^-A-Za-z0-9]|\$)" <<<"$options_section"; then
    echo "the man page does not describe the global option '$option'"
    failed=1
  fi
done
# every exit status the program's help names
for status in $("$orvcam" --help | sed -n 's/^Exit codes: //p;/^Exit codes/,/^[A-Z]/p' | grep -oE '\b[0-9]+ [a-z]' | cut -d' ' -f1 | sort -u); do
  if ! section "EXIT STATUS" | grep -qE "^ {7}$status( |\$)"; then
    echo "the man page does not describe the exit status $status"
    failed=1
  fi
done
exit $failed
