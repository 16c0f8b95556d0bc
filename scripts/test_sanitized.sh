#!/usr/bin/env bash
# Builds Zarn with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs the whole test suite there: every program, the
# host and zarn they start included, must end without a memory fault, a leak
# or undefined behaviour. Needs what scripts/setup.sh installs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_SANITIZE=ON)
[ "${CI:-}" = true ] && options+=(-DZARN_WERROR=ON)
cmake -S "$top" -B "$top/build-sanitize" -G "Unix Makefiles" "${options[@]}" >/dev/null
cmake --build "$top/build-sanitize" -j"$(nproc)"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 ctest --test-dir "$top/build-sanitize" --output-on-failure -j"$(nproc)"
