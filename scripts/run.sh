#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program and corvane-cli alone (no tests, benchmarks or
# fuzzers) in ./build (or $CORVANE_BUILD_DIR), and starts Corvane; arguments go to the program.
# Once built, a second run only checks that nothing changed and starts at once.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$here/build}"
bash "$here/scripts/install-deps.sh"
# Configured once; ninja runs cmake again by itself when a CMakeLists.txt changes.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
    -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target corvane corvane-cli
exec "$build/app/corvane" "$@"
