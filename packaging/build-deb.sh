#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from debian/ as a maintainer does, with dpkg-buildpackage -us -uc -b,
# on a copy of the source tree (tracked and new files, nothing ignored) in ./build-deb (or
# $CORVANE_DEB_BUILD_DIR), so that nothing is written beside the checkout. Leaves the packages,
# the .buildinfo and the .changes there and prints the program's package last.
# The test suite runs in its own builds (scripts/test.sh), so the package build skips it unless
# CORVANE_DEB_CHECK=1; DEB_BUILD_OPTIONS otherwise passes through.
# A tree without changes since the last build reuses that build's packages.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${CORVANE_DEB_BUILD_DIR:-$here/build-deb}")"
bash "$here/scripts/install-deps.sh"

cd "$here"
version="$(dpkg-parsechangelog -S Version)"
deb="$out/corvane_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"

# What the packages are built from: the commit's tree when nothing is changed or new.
source_id=""
if git rev-parse --git-dir >/dev/null 2>&1 &&
  [ -z "$(git status --porcelain --untracked-files=normal)" ]; then
  source_id="$(git rev-parse 'HEAD^{tree}')"
fi
if [ -n "$source_id" ] && [ -f "$deb" ] && [ "$(cat "$out/source-id" 2>/dev/null)" = "$source_id" ]; then
  echo "$deb"
  exit 0
fi

rm -rf "$out"
src="$out/src/corvane-$version"
mkdir -p "$src"
if git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$src"
else
  tar --exclude='./build*' --exclude='./.git' -cf - . | tar -xf - -C "$src"
fi

if [ "${CORVANE_DEB_CHECK:-0}" != 1 ]; then
  export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }nocheck"
fi
( cd "$src" && dpkg-buildpackage -us -uc -b >"$out/build.log" 2>&1 ) || {
  tail -n 60 "$out/build.log" >&2
  exit 1
}
mv "$out"/src/*.deb "$out"/src/*.buildinfo "$out"/src/*.changes "$out"/
rm -rf "$out/src"
[ -z "$source_id" ] || echo "$source_id" >"$out/source-id"
echo "$deb"
