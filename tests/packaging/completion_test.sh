#!/usr/bin/env bash
# Runs the bash completion of quarnctl on typed command lines and compares what it offers.
# Usage: completion_test.sh COMPLETION_FILE QUARNCTL; exits 77 (skipped) without
# bash-completion.
set -u
completion=$1
quarnctl=$(realpath "$2")
lib=/usr/share/bash-completion/bash_completion
if [ ! -r "$lib" ]; then
  echo "bash-completion is not installed: skipped"
  exit 77
fi
# shellcheck source=/dev/null
. "$lib"
# shellcheck source=/dev/null
. "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/saved"
touch "$work/one.qcf" "$work/two.qcf" "$work/notes.txt"
cd "$work" || exit 1

failures=0
# expect "LINE" "EXPECTED WORDS": LINE is what is typed before Tab (the cursor at its end).
expect() {
  local line=$1 want=$2
  COMP_LINE=$line
  COMP_POINT=${#line}
  # The words as bash splits them, with an empty last word when the line ends in a space.
  # bash also breaks words at ":" (COMP_WORDBREAKS), so HOST:PORT is three words.
  read -r -a COMP_WORDS <<<"${line//:/ : }"
  if [[ $line == *' ' ]]; then COMP_WORDS+=(""); fi
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _quarnctl quarnctl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed 's:/$::' | sort | xargs)
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$line' offers '$got', expected '$want'"
    failures=$((failures + 1))
  else
    echo "ok:   '$line' -> '$got'"
  fi
}

expect "quarnctl " "--help backup backup-all diff discover exec help restore restore-all show"
expect "quarnctl re" "restore restore-all"
expect "quarnctl backup-all --" "--address --if-changed --jobs --json --log --password-file --port --timeout --user"
expect "quarnctl restore-all --d" "--dry-run"
expect "quarnctl backup-all " "saved"
expect "quarnctl restore-all --jobs 4 s" "saved"
expect "quarnctl discover --" "--address --json --port"
expect "quarnctl exec 127.0.0.2:9100 --p" "--password-file"
expect "quarnctl backup --" "--log --password-file --timeout --user"
expect "quarnctl restore 127.0.0.2:9100 --d" "--dry-run"
expect "quarnctl show --" "--json --log --password-file --timeout --user"
expect "quarnctl diff 127.0.0.2:9100 --j" "--json"
expect "quarnctl diff 127.0.0.2:9100 " "one.qcf saved two.qcf"
expect "quarnctl diff --json 127.0.0.2:9100 t" "two.qcf"
expect "quarnctl show 127.0.0.2:9100 " ""
expect "quarnctl backup 127.0.0.2:9100 " "one.qcf saved two.qcf"
expect "quarnctl restore 127.0.0.2:9100 t" "two.qcf"
expect "quarnctl restore --user admin 127.0.0.2:9100 o" "one.qcf"
expect "quarnctl restore 127.0.0.2:9100 n" "notes.txt"
expect "quarnctl exec 127.0.0.2:9100 --password-file n" "notes.txt"
expect "quarnctl exec 127.0.0.2:9100 " ""

# Every long option that quarnctl --help names is offered after some verb.
offered() {
  local line="quarnctl $1 --"
  read -r -a COMP_WORDS <<<"$line"
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=$line; COMP_POINT=${#line}
  COMPREPLY=()
  _quarnctl quarnctl -- "$1"
  printf '%s\n' "${COMPREPLY[@]}"
}
from_help=$("$quarnctl" --help | grep -o -- '--[a-z][a-z0-9-]*' | grep -vx -- --help | sort -u | xargs)
from_completion=$({ offered discover; offered exec; offered show; offered diff; offered backup; offered restore; offered backup-all; offered restore-all; } | sort -u | xargs)
if [ -z "$from_help" ] || [ "$from_help" != "$from_completion" ]; then
  echo "FAIL: quarnctl --help names '$from_help', the completion offers '$from_completion'"
  failures=$((failures + 1))
else
  echo "ok:   the completion offers every option of --help: $from_completion"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures completion(s) wrong"
  exit 1
fi
