#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Solving and counting speed of corvane-cli against the reference solver (tdoku), both on the
# same pinned core in the same run, and generation per level. Runs from a fresh clone:
#   bash bench/compare.sh ANCHORS_DIR [BUILD_DIR] [CORE]
# ANCHORS_DIR holds the reference solver (tdoku/, tdoku_bench.cc, bench_common.h, build.sh); it
# is built into a temporary folder, never into the repository. BUILD_DIR (default build-bench)
# is configured as a Release build and corvane-cli built there when it is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
anchors="$(cd "${1:?usage: bench/compare.sh ANCHORS_DIR [BUILD_DIR] [CORE]}" && pwd)"
build="${2:-$here/build-bench}"
core="${3:-3}"
# Each figure is the median of the medians of this many runs, taken in turns, and the ratio the
# median of the runs' own ratios (with the lowest and highest): a single run moves by a third
# from one to the next on a shared machine, and both solvers move together.
runs="${RUNS:-5}"
puzzles="$here/tests/data"
cli="$build/cli/corvane-cli"
bench="$build/bench/corvane-bench"
if [ ! -x "$cli" ] || [ ! -x "$bench" ]; then
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target corvane-cli corvane-bench >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
solver="$(bash "$anchors/build.sh" "$work" | tail -1)"
# The same timer with a limit of two solutions: the count that proves a puzzle unique.
sed -e 's/TdokuSolverDpllTriadSimd(input, 1, 0,/TdokuSolverDpllTriadSimd(input, 2, 0,/' \
    -e 's/if (found != 1 || !anchors::ValidAnswer(p, answer)) ++wrong;/if (found != 1) ++wrong;/' \
    "$anchors/tdoku_bench.cc" >"$work/count_bench.cc"
grep -q 'input, 2, 0,' "$work/count_bench.cc" && grep -q 'if (found != 1) ++wrong;' "$work/count_bench.cc" ||
    { echo "compare.sh: cannot make the counting timer from $anchors/tdoku_bench.cc" >&2; exit 2; }
g++ -O3 -march=native -std=c++17 -w -I"$anchors/tdoku/include" -I"$anchors" "$work/count_bench.cc" \
    "$anchors/tdoku/src/solver_dpll_triad_simd.cc" "$anchors/tdoku/src/util.cc" -o "$work/tdoku-count"
counter="$work/tdoku-count"

field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p"; }
us() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
middle() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
range() { sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.2f–%.2f", lo, hi}'; }
fmt() { middle | awk -v k="${1:-1}" '{printf "%.2f", $1 * k}'; }

# "first" is the search alone stopping at its first solution (corvane-bench search), the work
# tdoku's solve does; "solve" is corvane-cli solve, which counts up to two to know whether the
# givens fix their answer.
echo "| set | first µs | tdoku µs | first ratio | range | solve µs | solve ratio | range | count µs | tdoku count µs | count ratio | range | guesses per puzzle | wrong |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for set in easy expert clue17 top1465 hardest; do
    file="$puzzles/$set.txt"
    os=() ts=() rs=() oc=() tc=() rc=() of=() rf=() guesses=0 wrong=0
    for ((r = 0; r < runs; ++r)); do
        t=$(taskset -c "$core" "$solver" "$file")
        s=$(taskset -c "$core" "$cli" solve --stats "$file" 2>&1 >/dev/null | tail -1)
        tk=$(taskset -c "$core" "$counter" "$file")
        c=$(taskset -c "$core" "$cli" check --stats "$file" 2>&1 >/dev/null | tail -1)
        of+=("$(taskset -c "$core" "$bench" search "$file" --runs 1 | tail -1 | awk '{print $3}')")
        ts+=("$(us median_us <<<"$t")") tc+=("$(us median_us <<<"$tk")")
        os+=("$(field median_ms <<<"$s")") oc+=("$(field median_ms <<<"$c")")
        rs+=("$(awk -v a="${os[-1]}" -v b="${ts[-1]}" 'BEGIN{print a * 1000 / b}')")
        rc+=("$(awk -v a="${oc[-1]}" -v b="${tc[-1]}" 'BEGIN{print a * 1000 / b}')")
        rf+=("$(awk -v a="${of[-1]}" -v b="${ts[-1]}" 'BEGIN{print a / b}')")
        guesses=$(field guesses <<<"$c")
        wrong=$((wrong + $(us wrong <<<"$t") + $(us wrong <<<"$tk")))
    done
    n=$(grep -c . "$file")
    echo "| $set.txt | $(printf '%s\n' "${of[@]}" | fmt) | $(printf '%s\n' "${ts[@]}" | fmt) |" \
        "$(printf '%s\n' "${rf[@]}" | fmt) | $(printf '%s\n' "${rf[@]}" | range) |" \
        "$(printf '%s\n' "${os[@]}" | fmt 1000) |" \
        "$(printf '%s\n' "${rs[@]}" | fmt) | $(printf '%s\n' "${rs[@]}" | range) |" \
        "$(printf '%s\n' "${oc[@]}" | fmt 1000) | $(printf '%s\n' "${tc[@]}" | fmt) |" \
        "$(printf '%s\n' "${rc[@]}" | fmt) | $(printf '%s\n' "${rc[@]}" | range) |" \
        "$(awk -v g="$guesses" -v n="$n" 'BEGIN{printf "%.1f", g / n}') | $wrong |"
done
echo
echo "| level | median ms | p90 ms | max ms | questions | candidates rejected per puzzle |"
echo "|---|---|---|---|---|---|"
for level in 7 6 5 4; do
    s=$(taskset -c "$core" "$cli" generate --level "$level" --count 1000 --seed 1 --stats 2>&1 >/dev/null | tail -1)
    echo "| $level | $(field median_ms <<<"$s") | $(field p90_ms <<<"$s") | $(field max_ms <<<"$s") | $(field questions <<<"$s") | $(awk -v r="$(field rejected_candidates <<<"$s")" 'BEGIN{printf "%.0f", r / 1000}') |"
done
