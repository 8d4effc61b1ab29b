#!/usr/bin/env bash
# Installs what is missing, builds, starts the local stand-in server and runs QOV Studio
# against it (scripts/serve-studio.sh). The stand-in stops when the program ends; a restart
# from the interface keeps it for the restarted program.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qov_install_packages
build="$QOV_ROOT/build/dev"
# Only what a run needs: the program with its engine library, restarter and piano preview
# samples, the bridge plug-in bundle its installer copies into ~/.lv2, and the stand-in.
qov_timed_build "$build" RelWithDebInfo qovstudio QOVAudioSDK restarter qov_piano_samples \
  QOVBridge_LV2 standin

exec bash "$QOV_ROOT/scripts/serve-studio.sh" "$build" "$@"
