#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds every target with warnings as errors in ./build-test (or
# $CORVANE_TEST_BUILD_DIR; arguments go to cmake), and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_TEST_BUILD_DIR:-$here/build-test}"
bash "$here/scripts/install-deps.sh"
CORVANE_TEST_BUILD_DIR="$build" bash "$here/scripts/build.sh" "$@"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
