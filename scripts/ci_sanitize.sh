#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UBSan; any report fails the run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build="$ORVAN_ROOT/build-sanitize"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$ORVAN_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVAN_SANITIZE=ON -DORVAN_BUILD_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
