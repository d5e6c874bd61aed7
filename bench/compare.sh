#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Solving speed of corvane-cli against the reference solver (tdoku, built from
# ../shared/anchors), both on the same pinned core in the same run, and generation per level.
#   bash bench/compare.sh [BUILD_DIR] [CORE]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
core="${2:-3}"
puzzles="$here/../shared/puzzles"
tdoku="$(bash "$here/../shared/anchors/build.sh" "$(mktemp -d)" | tail -1)"
cli="$build/cli/corvane-cli"
field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p"; }
echo "| set | corvane-cli median µs | tdoku median µs | ratio | corvane-cli p90 µs | tdoku p90 µs | questions |"
echo "|---|---|---|---|---|---|---|"
for set in easy expert clue17 top1465; do
    file="$puzzles/$set.txt"
    t=$(taskset -c "$core" "$tdoku" "$file")
    tm=$(sed -n 's/.*median_us=\([0-9.]*\).*/\1/p' <<<"$t")
    tp=$(sed -n 's/.*p90_us=\([0-9.]*\).*/\1/p' <<<"$t")
    s=$(taskset -c "$core" "$cli" solve --stats "$file" 2>&1 >/dev/null | tail -1)
    om=$(field median_ms <<<"$s" | awk '{printf "%.1f", $1 * 1000}')
    op=$(field p90_ms <<<"$s" | awk '{printf "%.1f", $1 * 1000}')
    q=$(field questions <<<"$s")
    echo "| $set.txt | $om | $tm | $(awk -v a="$om" -v b="$tm" 'BEGIN{printf "%.1f", a / b}') | $op | $tp | $q |"
done
echo
echo "| level | median ms | p90 ms | max ms | questions | candidates rejected per puzzle |"
echo "|---|---|---|---|---|---|"
for level in 7 6 5 4; do
    s=$(taskset -c "$core" "$cli" generate --level "$level" --count 1000 --seed 1 --stats 2>&1 >/dev/null | tail -1)
    echo "| $level | $(field median_ms <<<"$s") | $(field p90_ms <<<"$s") | $(field max_ms <<<"$s") | $(field questions <<<"$s") | $(awk -v r="$(field rejected_candidates <<<"$s")" 'BEGIN{printf "%.0f", r / 1000}') |"
done
