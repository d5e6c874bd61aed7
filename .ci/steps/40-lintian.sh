#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lintian on the Debian package: any error or warning fails. The overrides the package carries
# are in packaging/lintian-overrides, each after the comment that gives its reason.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
start=$(date +%s)

fail() {
  echo "40-lintian: FAILED: $*" >&2
  exit 1
}

# Every override has its reason: a comment right above it.
awk '/^[^#[:space:]]/ && prev !~ /^#/ {print FILENAME ": no reason above: " $0; bad = 1}
     {prev = $0} END {exit bad}' "$here/packaging/lintian-overrides" ||
  fail "an override without its reason"

deb="$(bash "$here/packaging/build-deb.sh" | tail -n 1)"
[ -f "$deb" ] || fail "no package built"
# lintian warns that it runs as root, which CI does; that line is not a finding.
lintian --fail-on error,warning --display-info --show-overrides "$deb" 2>&1 |
  grep -v '^running with root privileges' || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian reports errors or warnings"
echo "lintian: $(( $(date +%s) - start )) s"
