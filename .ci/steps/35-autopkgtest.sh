#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package's own tests (debian/tests) with autopkgtest on this throw-away machine (the null
# testbed): corvane-cli over the puzzle sets, the program starting under Xvfb. The package is
# installed for the run and removed afterwards.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
start=$(date +%s)
export DEBIAN_FRONTEND=noninteractive

fail() {
  echo "35-autopkgtest: FAILED: $*" >&2
  exit 1
}

installed() { dpkg-query -W -f='${Status}' corvane 2>/dev/null | grep -q 'install ok installed'; }
installed && fail "a corvane package is installed already; the run needs a machine without it"
out="$(mktemp -d)"
cleanup() {
  installed && apt-get remove -y -qq corvane >/dev/null 2>&1 || true
  rm -rf "$out"
}
trap cleanup EXIT

deb="$(bash "$here/packaging/build-deb.sh" | tail -n 1)"
# The tests read the source tree, which autopkgtest copies: its files alone (those git does not
# ignore), not the build folders of the steps before.
src="$out/src"
mkdir -p "$src"
cd "$here"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf - | tar -xf - -C "$src"
rc=0
autopkgtest --output-dir "$out/results" "$deb" "$src/" -- null >"$out/log" 2>&1 || rc=$?
grep -E '^(solve|check|rate|generate|without a display|window shown|FAIL)' "$out/log" || true
cat "$out/results/summary" 2>/dev/null || true
[ "$rc" = 0 ] || { tail -n 40 "$out/log"; fail "autopkgtest exited with status $rc"; }
echo "autopkgtest: $(( $(date +%s) - start )) s"
