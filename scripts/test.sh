#!/usr/bin/env bash
# Installs what is missing, builds everything without debug info and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qov_install_packages
build="$QOV_ROOT/build/ci"
qov_timed_build "$build" CI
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
echo "$QOV_BUILD_SUMMARY"
echo "$tests_summary"
exit "$status"
