#!/usr/bin/env bash
# Checks a man page: man renders it without a warning, and (given the program) every option
# that the program's --help names is described in it with the value the help names
# ("--damage STYLE"), and it names no option that the help does not.
#   check_man_page.sh PAGE [PROGRAM]
set -euo pipefail
page=$1
program=${2:-}
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$page: man warns:"
  echo "$warnings"
  exit 1
fi
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
[ -n "$text" ] || { echo "$page: renders as nothing"; exit 1; }
if [ -n "$program" ]; then
  missing=()
  for option in $("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$text" || missing+=("$option")
  done
  # Each option as the help shows it, with its value: "--damage STYLE", "--reverse".
  while IFS= read -r shown; do
    grep -qF -- "$shown" <<<"$text" || missing+=("'$shown'")
  done < <("$program" --help | grep -oE -- '^ +--[a-z][a-z-]*( [^ ]+)?' | sed 's/^ *//' | sort -u)
  help=$("$program" --help)
  for option in $(grep -oE -- '--[a-z][a-z-]*[a-z]' <<<"$text" | sort -u); do
    grep -qE -- "$option([^a-z-]|$)" <<<"$help" || { echo "$page: describes $option, which the program does not take"; exit 1; }
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "$page: does not describe ${missing[*]} (add it to the page in desktop/)"
    exit 1
  fi
fi
echo "$page: ok"
