# Shared by the set-up scripts: the checkout, the packages the build needs, and a build step.
set -euo pipefail

QOV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian 12 packages the build and the tests use (unicode-data and festlex-cmu are the
# sources of the generated language tables; bzip2 unpacks one of them; ffmpeg and sox check
# the engine's audio files independently; xvfb and xauth give the visual checks and the exit
# check an X server through xvfb-run, where libxcb1-dev lets the exit check close the window;
# clang and its runtimes build the fuzz entries with libFuzzer and the sanitizers; abcmidi
# writes real MIDI files from ABC tunes for the import tests, and xdotool drives the running
# program in the process tests (openbox manages the windows of the title-bar check);
# protobuf carries the bridge messages between the program and the plug-in; lilv hosts the
# LV2 plug-in in its tests and tools; midicsv turns small CSV texts
# into MIDI fixtures and reads exported MIDI back, jq reads exported ufdata; qt6-l10n-tools
# gives lupdate and lrelease, which make the program's translation files, and
# qt6-translations-l10n the toolkit's own Chinese and Japanese ones;
# qt6-image-formats-plugins decodes the guides' WebP animations; jalv on a jackd2 server runs
# the plug-in in a host nobody here wrote, recorded by a client of ours on libjack-jackd2-dev,
# and lv2_validate of lv2-dev, through sordi's sord_validate, checks the bundle's metadata;
# lld links the few hundred test programs in a fraction of the default linker's time).
QOV_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config fonts-noto-cjk
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-websockets-dev libsecret-1-dev libgl-dev zip unzip
  libssl-dev libzstd-dev libsodium-dev libxxhash-dev libboost-dev
  juce-modules-source libasound2-dev libvorbis-dev libflac-dev libjpeg-dev libpng-dev libfreetype-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
  unicode-data festlex-cmu bzip2 ffmpeg sox verdigris
  xvfb xauth libxcb1-dev abcmidi xdotool openbox
  libprotobuf-dev protobuf-compiler
  liblilv-dev lilv-utils
  midicsv jq qt6-l10n-tools qt6-translations-l10n qt6-image-formats-plugins
  jalv jackd2 libjack-jackd2-dev lv2-dev sordi lld
)

qov_install_packages() {
  local missing=()
  for pkg in "${QOV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # a fresh machine may have no package lists yet
  $sudo apt-get install -y --no-install-recommends "${missing[@]}" \
    || { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }
}

# qov_build <build folder> <build type> [target ...]
# Without targets, everything the tree defines is built.
qov_build() {
  local dir="$1" type="$2"
  shift 2
  cmake -S "$QOV_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type"
  if [ $# -gt 0 ]; then
    cmake --build "$dir" --target "$@"
  else
    cmake --build "$dir"
  fi
}

# Sets the variable named $1 to the CPU seconds ("<user> <system>") of this shell's finished
# children and their own waited-for children: compilers and linkers count once ninja has
# reaped them. Not through $(...): a subshell has no children of its own yet.
qov_children_cpu() {
  local file
  file="$(mktemp)"
  times >"$file"
  printf -v "$1" '%s' "$(awk 'NR == 2 {
    for (i = 1; i <= 2; i++) {
      split($i, p, "m"); sub("s", "", p[2]); v[i] = p[1] * 60 + p[2]
    }
    printf "%.1f %.1f\n", v[1], v[2]
  }' "$file")"
  rm -f "$file"
}

# qov_time_summary <label> <wall seconds> <cpu before> <cpu after>
qov_time_summary() {
  local label="$1" wall="$2"
  local before=($3) after=($4)
  awk -v l="$label" -v w="$wall" -v u0="${before[0]}" -v s0="${before[1]}" \
      -v u1="${after[0]}" -v s1="${after[1]}" 'BEGIN {
    u = u1 - u0; s = s1 - s0
    printf "%s: %dm%02ds wall, %dm%02ds user, %dm%02ds system", l, w / 60, w % 60,
      u / 60, u % 60, s / 60, s % 60
  }'
}

# Reads one counter from `ccache --print-stats` (0 when ccache or the folder is missing).
qov_ccache_counter() {
  local dir="$1" name="$2"
  [ -n "$dir" ] && command -v ccache >/dev/null || { echo 0; return; }
  CCACHE_DIR="$dir" ccache --print-stats 2>/dev/null | awk -v n="$name" '$1 == n { v = $2 } END { print v + 0 }'
}

# qov_timed_build <build folder> <build type> [target ...]
# qov_build, then a one-line summary of the build's wall, user and system time and how many
# units it compiled (objects and precompiled headers written by this run), printed and kept
# in QOV_BUILD_SUMMARY. The line starts with QOV_BUILD_LABEL ("Build" when unset).
qov_timed_build() {
  local dir="$1"
  mkdir -p "$dir"
  local stamp="$dir/.qov-build-start"
  touch "$stamp"
  local cache=""
  cache="$(sed -n 's/^QOV_CCACHE_DIR:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)"
  [ -n "$cache" ] || cache="${QOV_CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/qov-studio-ccache}"
  local hits_before misses_before
  hits_before=$(( $(qov_ccache_counter "$cache" direct_cache_hit) + $(qov_ccache_counter "$cache" preprocessed_cache_hit) ))
  misses_before="$(qov_ccache_counter "$cache" cache_miss)"
  local cpu_before cpu_after
  qov_children_cpu cpu_before
  local start=$SECONDS
  qov_build "$@"
  local wall=$(( SECONDS - start ))
  qov_children_cpu cpu_after
  local times_line units hits misses
  times_line="$(qov_time_summary "${QOV_BUILD_LABEL:-Build}" "$wall" "$cpu_before" "$cpu_after")"
  units="$(find "$dir" -newer "$stamp" -type f \( -name '*.o' -o -name '*.gch' \) | wc -l)"
  hits=$(( $(qov_ccache_counter "$cache" direct_cache_hit) + $(qov_ccache_counter "$cache" preprocessed_cache_hit) - hits_before ))
  misses=$(( $(qov_ccache_counter "$cache" cache_miss) - misses_before ))
  rm -f "$stamp"
  QOV_BUILD_SUMMARY="$(printf '%s, %d units compiled (ccache: %d hits, %d misses)' \
    "$times_line" "$units" "$hits" "$misses")"
  echo "$QOV_BUILD_SUMMARY"
}
