#!/usr/bin/env bash
# The bash completions of ktexport and ktprint: each case is a command line typed so far (the
# last word being completed, "" for a new one) and the words the completion must offer.
# Usage: tests/completion.sh [COMPLETIONDIR]   (default: completion/ beside tests/)
set -uo pipefail
dir=${1:-$(cd "$(dirname "$0")/.." && pwd)/completion}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/data" "$scratch/other" "$scratch/out dir"
touch "$scratch/data/HOME.LOG" "$scratch/data/HOME.DAT" "$scratch/data/HOME.BAL" \
  "$scratch/data/smith.log" "$scratch/data/smith.dat" "$scratch/data/KT1030.CXX" \
  "$scratch/data/.LOG" "$scratch/other/Jones.Log"
mkdir "$scratch/data/dir.log"  # a directory is no loan

# shellcheck source=/dev/null
source "$dir/ktexport" || exit 1
# shellcheck source=/dev/null
source "$dir/ktprint" || exit 1
# Without bash-completion loaded compopt may have no completion to act on.
compopt() { :; }

failures=0
# expect FUNCTION "WANTED WORDS" WORD...   the last WORD is the one being completed; a "+" in a
# wanted word stands for a blank
expect() {
  local function=$1 wanted=$2
  shift 2
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ' -)
  wanted=$(printf '%s\n' $wanted | tr + ' ' | sort | paste -sd' ' -)
  if [ "$got" != "$wanted" ]; then
    echo "FAIL '$*': wanted '$wanted', got '$got'"
    failures=$((failures + 1))
  fi
}

cd "$scratch" || exit 1
unset KT_DATA
(
  cd data || exit 1
  # The current directory when neither -C nor KT_DATA; names in any letter case.
  expect _ktexport "HOME smith" ktexport log ""
  expect _ktexport "HOME" ktexport log h
  expect _ktexport "smith" ktexport --format tsv log S
  expect _ktexport "" ktexport log smith ""
  exit $failures
) || failures=$((failures + $?))

export KT_DATA=$scratch/data
expect _ktexport "loans log schedule" ktexport ""
expect _ktexport "log loans" ktexport lo
expect _ktexport "HOME smith" ktexport log ""
# -C on the line wins over KT_DATA.
expect _ktexport "Jones" ktexport -C other log ""
expect _ktexport "Jones" ktexport log -C other ""
expect _ktexport "" ktexport -C missing log ""
# --format values: journals for log only; "--format=" as bash splits it, and as one word.
expect _ktexport "csv tsv hledger ledger beancount" ktexport log HOME --format ""
expect _ktexport "csv tsv" ktexport loans --format ""
expect _ktexport "hledger" ktexport log HOME --format = h
expect _ktexport "tsv" ktexport schedule --format=t
expect _ktexport "" ktexport schedule --principal ""
expect _ktexport "--feb29 --first --format" ktexport schedule --f
expect _ktexport "--paying --principal" ktexport --p
expect _ktexport "--liability" ktexport log HOME --l
expect _ktexport "other" ktexport -C ot
expect _ktexport "out+dir" ktexport -o ou

expect _ktprint "--pdf --paper --lp --text --help --version" ktprint --
expect _ktprint "--paper --help" ktprint --pdf out.pdf --
expect _ktprint "letter a4" ktprint --paper ""
expect _ktprint "a4" ktprint --paper = a
expect _ktprint "letter" ktprint --paper=l
expect _ktprint "data" ktprint --text -o da
expect _ktprint "data" ktprint --pdf d
expect _ktprint "data/HOME.LOG data/HOME.DAT data/HOME.BAL" ktprint --text data/H

if [ $failures -ne 0 ]; then
  echo "$failures completion case(s) failed"
  exit 1
fi
echo "ok: completion cases"
