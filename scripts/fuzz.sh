#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for SECONDS
# seconds, all side by side. Each target starts from its seed corpus in
# tests/fuzz/corpus/<target>; what it finds new goes to build-fuzz/corpus/,
# a crashing input to build-fuzz/findings/<target>/. Exits non-zero when a
# target found something.
#   scripts/fuzz.sh 600             every target ten minutes
#   scripts/fuzz.sh 60 fuzz_profiles  one target
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift

"$top/scripts/setup.sh" --packages-only clang libclang-rt-14-dev

build="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARN_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_targets -j"$(nproc)"

targets=("$@")
# Every target is a file tests/fuzz/fuzz_*.cpp; tests/fuzz/CMakeLists.txt says what each links.
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$top"/tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  case $target in
    fuzz_note_line|fuzz_note_reader|fuzz_round_trip|fuzz_note_layout) dict=(-dict="$top/tests/fuzz/markup.dict") ;;
    fuzz_drawing_file) dict=(-dict="$top/tests/fuzz/fuzz_drawing_file.dict") ;;
    fuzz_phrase_matcher|fuzz_word_splitter) dict=(-dict="$top/tests/fuzz/words.dict") ;;
    *) dict=(-dict="$top/tests/fuzz/files.dict") ;;
  esac
  "$build/bin/$target" "$build/corpus/$target" "$top/tests/fuzz/corpus/$target" "${dict[@]}" \
    -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target/" >"$build/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then result=clean; else result=FOUND; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/${targets[$i]}.log" | grep -o '[0-9]*$' || true)
  echo "${targets[$i]}: $result, ${runs:-?} executions (log: build-fuzz/${targets[$i]}.log)"
done
exit $failed
