#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every libFuzzer target for a minute from its corpus, side by side, with fresh random seeds. A
# crash, a memory fault, undefined behaviour, a leak, a hang or a broken invariant fails the
# step; the failing input is kept in the build folder and named in the output. A broken harness
# is caught the day it breaks, not only when someone runs scripts/fuzz.sh.
#   FUZZ_TIME  seconds per target (default 60)
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${CORVANE_FUZZ_BUILD_DIR:-$here/build-fuzz}"
time="${FUZZ_TIME:-60}"
jobs="${CORVANE_JOBS:-$(nproc)}"
start=$(date +%s)

bash "$here/scripts/install-deps.sh"
targets=()
for source in "$here"/tests/fuzz/fuzz_*.cpp; do
  name="$(basename "$source" .cpp)"
  targets+=("${name#fuzz_}")
done
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_FUZZ=ON -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" $(printf -- '--target fuzz_%s ' "${targets[@]}")

# New inputs go to a scratch corpus; the repository's corpus is only read.
pids=()
for t in "${targets[@]}"; do
  work="$build/ci-$t"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -dict="$here/tests/fuzz/$t.dict" -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$here/tests/fuzz/corpus/$t" >"$work/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  work="$build/ci-$t"
  rc=0
  wait "${pids[$i]}" || rc=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")"
  seed="$(sed -n 's/.*Seed: \([0-9]*\).*/\1/p' "$work/log" | head -n 1)"
  found="$(find "$work/artifacts" -type f | wc -l)"
  echo "fuzz_$t: ${runs:-?} runs, seed ${seed:-?}, exit status $rc, $found failing input(s)"
  if [ "$rc" != 0 ] || [ "$found" != 0 ]; then
    failed=1
    grep -E 'ERROR|invariant failed|SUMMARY|Test unit written|^==' "$work/log" | head -n 40 || true
    find "$work/artifacts" -type f -printf '  %p\n'
  fi
done
echo "fuzz step: $(( $(date +%s) - start )) s"
[ "$failed" = 0 ] || { echo "40-fuzz: FAILED" >&2; exit 1; }
