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

export LSAN_OPTIONS="suppressions=$top/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
asan=detect_leaks=1:abort_on_error=0
# The programs whose failures unwind through Qt's event dispatch leave Qt's
# memory behind (see tests/sanitizer/lsan.supp); its entries need the full
# stacks of the slow unwinder, since Qt is built without frame pointers. That
# unwinder makes every allocation slow, too slow for the programs that wait
# for windows, so only these run with it.
full_stacks='^(test_apply_failure)$'
# The fault sweep lets some thousand failures unwind through Qt's dispatch;
# with full stacks it would take most of an hour, and without them Qt's
# memory it leaves cannot be told from ours. It runs without the leak check,
# memory faults and undefined behaviour still checked, until every slot
# catches its own failures.
unwound='^(test_apply_sweep)$'
ASAN_OPTIONS=$asan ctest --test-dir "$top/build-sanitize" --output-on-failure -j"$(nproc)" \
  -E "$full_stacks|$unwound"
ASAN_OPTIONS=$asan:fast_unwind_on_malloc=0 ctest --test-dir "$top/build-sanitize" --output-on-failure -R "$full_stacks"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$top/build-sanitize" --output-on-failure -R "$unwound"
