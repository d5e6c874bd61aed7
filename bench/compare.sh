#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Solving speed of corvane-cli against the reference solver (tdoku, built from
# ../shared/anchors), both on the same pinned core in the same run, and generation per level.
#   bash bench/compare.sh [BUILD_DIR] [CORE]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
core="${2:-3}"
# Each figure is the median of the medians of this many runs, taken in turns, and the ratio the
# median of the runs' own ratios: a single run moves by a third from one to the next on a
# shared machine, and both solvers move together.
runs="${RUNS:-5}"
puzzles="$here/../shared/puzzles"
tdoku="$(bash "$here/../shared/anchors/build.sh" "$(mktemp -d)" | tail -1)"
cli="$build/cli/corvane-cli"
field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p"; }
middle() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
echo "| set | corvane-cli median µs | tdoku median µs | ratio | corvane-cli p90 µs | tdoku p90 µs | questions |"
echo "|---|---|---|---|---|---|---|"
for set in easy expert clue17 top1465; do
    file="$puzzles/$set.txt"
    tms=() tps=() oms=() ops=() ratios=() q=0
    for ((r = 0; r < runs; ++r)); do
        t=$(taskset -c "$core" "$tdoku" "$file")
        tms+=("$(sed -n 's/.*median_us=\([0-9.]*\).*/\1/p' <<<"$t")")
        tps+=("$(sed -n 's/.*p90_us=\([0-9.]*\).*/\1/p' <<<"$t")")
        s=$(taskset -c "$core" "$cli" solve --stats "$file" 2>&1 >/dev/null | tail -1)
        oms+=("$(field median_ms <<<"$s")")
        ops+=("$(field p90_ms <<<"$s")")
        q=$((q + $(field questions <<<"$s")))
        ratios+=("$(awk -v a="${oms[-1]}" -v b="${tms[-1]}" 'BEGIN{print a * 1000 / b}')")
    done
    tm=$(printf '%s\n' "${tms[@]}" | middle | awk '{printf "%.2f", $1}')
    tp=$(printf '%s\n' "${tps[@]}" | middle | awk '{printf "%.2f", $1}')
    om=$(printf '%s\n' "${oms[@]}" | middle | awk '{printf "%.2f", $1 * 1000}')
    op=$(printf '%s\n' "${ops[@]}" | middle | awk '{printf "%.2f", $1 * 1000}')
    ratio=$(printf '%s\n' "${ratios[@]}" | middle | awk '{printf "%.2f", $1}')
    echo "| $set.txt | $om | $tm | $ratio | $op | $tp | $q |"
done
echo
echo "| level | median ms | p90 ms | max ms | questions | candidates rejected per puzzle |"
echo "|---|---|---|---|---|---|"
for level in 7 6 5 4; do
    s=$(taskset -c "$core" "$cli" generate --level "$level" --count 1000 --seed 1 --stats 2>&1 >/dev/null | tail -1)
    echo "| $level | $(field median_ms <<<"$s") | $(field p90_ms <<<"$s") | $(field max_ms <<<"$s") | $(field questions <<<"$s") | $(awk -v r="$(field rejected_candidates <<<"$s")" 'BEGIN{printf "%.0f", r / 1000}') |"
done
