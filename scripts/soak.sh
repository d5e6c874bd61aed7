#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The long checks, too slow for every test run:
#   1. corvane-cli generates CORVANE_SOAK_PUZZLES puzzles (default 10000) per level; every one
#      must have a unique solution, repeat no given in a row, column or block, and keep its
#      level's clue limits (clue count, at most level - 1 clues per block and per digit);
#   2. the resident memory with 20 open grid windows, and after opening and closing them 100 times;
#   3. CORVANE_SOAK_EVENTS random user events (default 20000) sent as the system sends them, a
#      share of them while the engine runs, with saves, reopenings and closes checked
#      (GuiEventFuzzTest; CORVANE_FUZZ_SEED picks the seed).
# Usage: scripts/soak.sh [puzzles|memory|events]...   (all three when none is named)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_TEST_BUILD_DIR:-$here/build-test}"
puzzles="${CORVANE_SOAK_PUZZLES:-10000}"
seed="${CORVANE_SOAK_SEED:-20261218}"
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(puzzles memory events)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target corvane-cli memory_probe GuiEventFuzzTest
cli="$build/cli/corvane-cli"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0

# Counts what the generator promised, puzzle by puzzle; prints one summary line per level.
check_level() {
    local level=$1 file=$2
    awk -v level="$level" -v want="$puzzles" '
        BEGIN { lo = (level - 1) * 9 - 8; hi = (level - 1) * 9; bad = 0 }
        {
            n++
            if (length($0) != 81 || $0 !~ /^[1-9.]+$/) { bad++; print "malformed line " n > "/dev/stderr"; next }
            clues = 0; split("", block); split("", digit)
            for (i = 0; i < 81; i++) {
                c = substr($0, i + 1, 1)
                if (c == ".") continue
                clues++
                b = int(int(i / 9) / 3) * 3 + int((i % 9) / 3)
                block[b]++; digit[c]++
            }
            over = 0
            for (b in block) if (block[b] > level - 1) over = 1
            for (d in digit) if (digit[d] > level - 1) over = 1
            if (clues < lo || clues > hi || over) { bad++; print "line " n ": " clues " clues, limits broken" > "/dev/stderr" }
            if (seen[$0]++) dup++
            min = (n == 1 || clues < min) ? clues : min; max = clues > max ? clues : max
        }
        END {
            printf "level %d: %d puzzles (%d wanted), clues %d..%d, %d outside the limits, %d repeated\n", level, n, want, min, max, bad, dup
            exit (bad > 0 || n != want) ? 1 : 0
        }' "$file"
}

for part in "${parts[@]}"; do
    case "$part" in
    puzzles)
        for level in 7 6 5 4; do
            ( start=$(date +%s)
              "$cli" generate --count "$puzzles" --level "$level" --seed "$((seed + level))" \
                  >"$out/level$level.txt" 2>"$out/level$level.err"
              echo "level $level: generated in $(( $(date +%s) - start )) s" ) &
        done
        wait
        for level in 7 6 5 4; do
            f="$out/level$level.txt"
            check_level "$level" "$f" || failed=1
            verdicts="$("$cli" check "$f" | sort | uniq -c | tr -s ' ' | tr '\n' ',')"
            echo "level $level: corvane-cli check:${verdicts%,}"
            if [ "$("$cli" check "$f" | grep -vc '^unique$' || true)" != 0 ]; then failed=1; fi
        done
        ;;
    events)
        log="$out/events.log"
        # Qt Test stops a test function after 5 minutes unless told otherwise.
        if QTEST_FUNCTION_TIMEOUT=86400000 CORVANE_FUZZ_EVENTS="${CORVANE_SOAK_EVENTS:-20000}" \
            CORVANE_FUZZ_SEED="${CORVANE_FUZZ_SEED:-$seed}" QT_QPA_PLATFORM=offscreen \
            "$build/tests/reliability/GuiEventFuzzTest" >"$log" 2>&1; then
            grep -E 'events, seed' "$log" || true
        else
            grep -E 'FAIL|events, seed|Totals' "$log" || true
            failed=1
        fi
        ;;
    memory)
        QT_QPA_PLATFORM=offscreen "$build/tests/reliability/memory_probe" 100 2>&1 | grep -v propagateSizeHints || failed=1
        ;;
    *) echo "unknown part: $part" >&2; exit 2 ;;
    esac
done
[ "$failed" = 0 ] && echo "soak: passed" || { echo "soak: FAILED"; exit 1; }
