#!/usr/bin/env bash
# The bash completion, sourced as bash-completion loads it, offers the right candidates for
# command lines split into words the way readline splits them.
# Usage: completion_test.sh <orvcam> <orvcam.bash> <work dir>
set -uo pipefail
orvcam=$(realpath "$1")
script=$(realpath "$2")
work="$3"

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$script"
# outside a real completion the builtin refuses; note what was asked instead
# shellcheck disable=SC2317 # called by the completion script
compopt() { nospace=1; }

# The sorted candidates for the line, whose last word is the one being completed, in $got.
candidates() {
  local line=$1 token part tokens
  COMP_WORDS=()
  read -ra tokens <<<"$line"
  for token in "${tokens[@]}"; do
    while [[ $token == *=* ]]; do  # readline breaks words at "=" too
      part=${token%%=*}
      [[ $part ]] && COMP_WORDS+=("$part")
      COMP_WORDS+=("=")
      token=${token#*=}
    done
    [[ $token ]] && COMP_WORDS+=("$token")
  done
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  nospace=0
  _orvcam
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ')
}

rm -rf "$work"
mkdir -p "$work/images"
touch "$work/settings.json" "$work/notes.txt"
cd "$work" || exit 1

failed=0
check() {
  local line=$1 expected=$2
  candidates "$orvcam $line"
  if [[ $got != "$expected" ]]; then
    echo "orvcam $line<Tab>: expected '$expected', got '$got'"
    failed=1
  fi
}

check "" "bench execute get grab info language list load save set"   # the hidden _complete is no command for users
check "gr" "grab"
check "--gige off l" "language list load"   # past a global option and its value
check "--emulate " "bench execute get grab info language list load save set"
check "grab --lo" "--load"
check "--ver" "--verbose --version"
check "grab --co" "--count"
check "info --" "--any --debug --emulate --gige --help --json --serial --verbose --version"
check "grab --format " "pgm png raw"
check "grab --count " ""
check "language " "auto de en"
check "get MaxT" "MaxTestImage"
check "grab --set MaxT" ""                  # a constant cannot be set
check "grab --set PixelFormat=" "Mono8 YUV422Packed"
check "bench -s AcquisitionFrameRateEnable=t" "true"
check "--emulate=" "images settings.json"   # JSON files and folders
check "load " "images settings.json"
check "grab --out " "images"

check "set Gain" "GainAuto= GainRaw="
if [[ $nospace != 1 ]]; then
  echo "FEATURE= is completed with a space after it"
  failed=1
fi
exit $failed
