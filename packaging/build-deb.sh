#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds into ./build (or
# $CORVANE_BUILD_DIR; arguments go to cmake) and leaves corvane_<version>_amd64.deb there.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${CORVANE_BUILD_DIR:-$here/build}")"
bash "$here/scripts/install-deps.sh"
CORVANE_BUILD_DIR="$build" bash "$here/scripts/build.sh" "$@"
cd "$build"
rm -f corvane_*.deb
if ! cpack -G DEB >cpack.log 2>&1; then
  cat cpack.log >&2
  exit 1
fi
ls "$build"/corvane_*_amd64.deb
