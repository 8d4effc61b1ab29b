#!/usr/bin/env bash
# Installs what is missing, builds everything without debug info and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qov_install_packages
build="$QOV_ROOT/build/ci"
qov_timed_build "$build" CI
build_summary="$QOV_BUILD_SUMMARY"
# The long fuzz runs are built with clang and the sanitizers, which no other build uses: one
# entry, built and run briefly, keeps the sources building that way and its link working.
# The engine's decoder entry links the instrumented engine but not the application library,
# which only the full "fuzz" target builds (README.md, "Fuzzing").
# Without precompiled headers: clang's name the clone's absolute paths, so no unit that used
# one would hit the cache from another clone.
fuzz_build="$QOV_ROOT/build/fuzz"
cmake -S "$QOV_ROOT" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=CI \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQOV_FUZZ=ON \
      -DQOV_PRECOMPILED_HEADERS=OFF >/dev/null
QOV_BUILD_LABEL="Fuzz build" qov_timed_build "$fuzz_build" CI fuzz_audio_decoder
fuzz_summary="$QOV_BUILD_SUMMARY"
fuzz_corpus="$(mktemp -d)"
cp "$QOV_ROOT/fuzz/corpus/audio_decoder/"* "$fuzz_corpus/"
LSAN_OPTIONS="suppressions=$QOV_ROOT/fuzz/lsan.supp" QT_QPA_PLATFORM=offscreen \
  "$fuzz_build/bin/fuzz_audio_decoder" "$fuzz_corpus" -runs=500 \
  -seed=1 -malloc_limit_mb=256 -timeout=30 2>"$fuzz_corpus.log" \
  || { cat "$fuzz_corpus.log"; echo "The clang fuzz entry failed"; exit 1; }
rm -rf "$fuzz_corpus" "$fuzz_corpus.log"
cd "$build"
# Tests never touch a sound card: only the engine's virtual devices are listed.
export QOV_AUDIO_DEVICE_TYPE=Virtual
status=0
qov_children_cpu cpu_before
start=$SECONDS
ctest --output-on-failure --no-tests=error -j "$(nproc)" || status=$?
qov_children_cpu cpu_after
tests_summary="$(qov_time_summary Tests $(( SECONDS - start )) "$cpu_before" "$cpu_after")"
# Repeated last, so the trend shows without scrolling back through the test output.
echo "$build_summary"
echo "$fuzz_summary"
echo "$tests_summary"
exit "$status"
