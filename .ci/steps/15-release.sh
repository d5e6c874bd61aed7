#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The build a distribution makes: CMAKE_BUILD_TYPE=Release (-O3), warnings as errors, and the
# whole test suite on it, since the optimiser sees code paths the default build does not.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${CORVANE_RELEASE_BUILD_DIR:-$here/build-release}"
jobs="$(nproc)"
start=$(date +%s)
# GCC 12 at -O3 reports -Wrestrict for a literal joined to a temporary std::string, a known
# false positive of that compiler that comes and goes with inlining: it stays a warning here,
# every other warning fails the step.
extra=()
if c++ --version 2>/dev/null | head -n 1 | grep -q ' 12\.'; then
  extra=(-DCMAKE_CXX_FLAGS=-Wno-error=restrict)
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_WERROR=ON "${extra[@]}" >/dev/null
cmake --build "$build" --parallel "$jobs"
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 600
echo "release build and tests: $(( $(date +%s) - start )) s"
