#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the test build: every target, warnings as errors, in ./build-test (or
# $CORVANE_TEST_BUILD_DIR). Arguments go to cmake. The program's own build (scripts/run.sh)
# lives in ./build, so neither undoes the other.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_TEST_BUILD_DIR:-$here/build-test}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
  -DCORVANE_WERROR=ON "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
