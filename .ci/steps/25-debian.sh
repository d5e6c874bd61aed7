#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a maintainer builds it (packaging/build-deb.sh: dpkg-buildpackage -us -uc
# -b on a copy of the tree): built twice, in folders of different paths, it gives the same bytes;
# lintian --pedantic on the .changes reports nothing but the overrides, each with its reason
# right above it; the changelog's version is the project's. The first build stays in build-deb/
# for the steps after this one.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
start=$(date +%s)

fail() {
  echo "25-debian: FAILED: $*" >&2
  exit 1
}

bash "$here/scripts/install-deps.sh"
cd "$here"

project="$(sed -nE 's/^project\(Corvane VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)"
changelog="$(dpkg-parsechangelog -S Version)"
[ -n "$project" ] && [ "$project" = "$changelog" ] ||
  fail "debian/changelog is at $changelog, CMakeLists.txt at $project"

overrides=debian/corvane.lintian-overrides
awk '/^[^#[:space:]]/ && prev !~ /^#/ {print FILENAME ": no reason above: " $0; bad = 1}
     {prev = $0} END {exit bad}' "$overrides" || fail "an override without its reason"

first="$(bash packaging/build-deb.sh | tail -n 1)"
again="$here/build-deb-again"
rm -rf "$again"
second="$(CORVANE_DEB_BUILD_DIR="$again" bash packaging/build-deb.sh | tail -n 1)"
[ -f "$first" ] && [ -f "$second" ] || fail "no package built"

# Same packages, same bytes.
a="$(dirname "$first")"
b="$(dirname "$second")"
[ "$(cd "$a" && ls ./*.deb)" = "$(cd "$b" && ls ./*.deb)" ] || fail "the two builds made other packages"
for deb in "$a"/*.deb; do
  name="$(basename "$deb")"
  if cmp -s "$deb" "$b/$name"; then
    echo "reproducible: $name $(sha256sum <"$deb" | cut -c1-16)"
  else
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$b/$name") || true
    diff <(dpkg-deb -I "$deb" md5sums) <(dpkg-deb -I "$b/$name" md5sums) || true
    fail "$name differs between two builds of the same tree"
  fi
done
rm -rf "$again"

# lintian runs as root here, which it says on a line of its own: not a finding. Shown
# overrides count as findings for --fail-on, so the verdict comes from a run without them.
changes="$(ls "$a"/*.changes)"
lintian --pedantic --display-info --show-overrides "$changes" >"$a/lintian.log" 2>&1 || true
grep -v '^running with root privileges' "$a/lintian.log" || true
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$changes" >/dev/null 2>&1 ||
  fail "lintian reports tags that are not overridden"
found="$(grep -c '^O: ' "$a/lintian.log" || true)"
listed="$(grep -c '^[^#[:space:]]' "$overrides")"
echo "lintian --pedantic: $found overridden tags from $listed overrides, nothing else"
echo "debian step: $(( $(date +%s) - start )) s"
