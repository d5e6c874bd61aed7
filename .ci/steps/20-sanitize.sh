#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer, with
# LeakSanitizer on: any memory fault, undefined behaviour or leak fails the run.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${CORVANE_ASAN_BUILD_DIR:-$here/build-asan}"
jobs="$(nproc)"

# Qt, fontconfig and the system libraries keep caches for the life of the process; only those
# are suppressed. The test binaries run at build time too (test discovery), so set this first.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$here/tests/reliability/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

start=$(date +%s)
# GCC's -Wmaybe-uninitialized misfires under -fsanitize=address (in <regex>, for one); the normal
# build keeps the warning as an error.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_SANITIZE=ON \
  -DCORVANE_BUILD_BENCH=OFF -DCORVANE_WERROR=ON -DCMAKE_CXX_FLAGS=-Wno-maybe-uninitialized >/dev/null
cmake --build "$build" --parallel "$jobs"
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 600
echo "sanitizer suite: $(( $(date +%s) - start )) s"
