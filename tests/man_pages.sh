#!/usr/bin/env bash
# Every manual page formats without a single groff warning, and each of the six is there.
# Usage: tests/man_pages.sh [MANDIR]   (default: man/ beside tests/)
set -uo pipefail
dir=${1:-$(cd "$(dirname "$0")/.." && pwd)/man}
status=0
for program in ktmain kt777o existing ktsetup ktexport ktprint; do
  page=$dir/$program.1
  if [ ! -f "$page" ]; then
    echo "FAIL $page: missing"
    status=1
    continue
  fi
  warnings=$(groff -man -ww -Tutf8 "$page" 2>&1 >/dev/null)
  if [ $? -ne 0 ] || [ -n "$warnings" ]; then
    echo "FAIL $page:"
    printf '%s\n' "$warnings"
    status=1
  fi
  # The page's own name, as man shows it in its heading.
  if ! grep -q "^\.TH ${program^^} 1 " "$page"; then
    echo "FAIL $page: its .TH does not name ${program^^} in section 1"
    status=1
  fi
done
[ $status -eq 0 ] && echo "ok: six manual pages, no warnings"
exit $status
