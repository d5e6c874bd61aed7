#!/usr/bin/env bash
# The build a distribution makes: CMAKE_BUILD_TYPE=Release (-O3), warnings as errors, and the
# whole test suite on it, since the optimiser sees code paths the default build does not.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${CORVANE_RELEASE_BUILD_DIR:-$here/build-release}"
jobs="$(nproc)"
start=$(date +%s)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$jobs"
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 600
echo "release build and tests: $(( $(date +%s) - start )) s"
