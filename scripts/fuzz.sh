#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs them side by side.
# Usage: scripts/fuzz.sh [ini|grid|puzzle|desktop]...   (all when none is named)
#   FUZZ_TIME  seconds per target (default 1800)
#   FUZZ_FORKS worker processes per target (default 4)
# The growing corpora and any failing input go to the build folder ($CORVANE_FUZZ_BUILD_DIR,
# default build-fuzz). Copy a failing input into tests/fuzz/corpus/<target>/ once it is fixed:
# the test suite replays every file there.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_FUZZ_BUILD_DIR:-$here/build-fuzz}"
time="${FUZZ_TIME:-1800}"
forks="${FUZZ_FORKS:-4}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ini grid puzzle desktop)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh needs clang with its fuzzer runtime: apt-get install clang libclang-rt-14-dev" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_FUZZ=ON -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" $(printf -- '--target fuzz_%s ' "${targets[@]}")

for t in "${targets[@]}"; do
  mkdir -p "$build/corpus-$t" "$build/artifacts-$t"
  "$build/tests/fuzz/fuzz_$t" -fork="$forks" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -timeout=5 -rss_limit_mb=2048 -max_len=65536 -max_total_time="$time" \
    -dict="$here/tests/fuzz/$t.dict" -artifact_prefix="$build/artifacts-$t/" \
    "$build/corpus-$t" "$here/tests/fuzz/corpus/$t" >"$build/fuzz-$t.log" 2>&1 &
done
wait
status=0
for t in "${targets[@]}"; do
  echo "$t: $(grep -E '^#[0-9]+' "$build/fuzz-$t.log" | tail -n 1)"
  found=$(find "$build/artifacts-$t" -type f | wc -l)
  echo "$t: $found failing input(s) in $build/artifacts-$t"
  [ "$found" = 0 ] || status=1
done
exit $status
