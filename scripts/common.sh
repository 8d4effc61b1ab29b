# Shared by the set-up scripts: the checkout, the packages the build needs, and a build step.
set -euo pipefail

QOV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian 12 packages the build and the tests use (unicode-data and festlex-cmu are the
# sources of the generated language tables; bzip2 unpacks one of them; ffmpeg and sox check
# the engine's audio files independently; xvfb and xauth give the timeline's visual check an
# X server through xvfb-run).
QOV_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config fonts-noto-cjk
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-websockets-dev libsecret-1-dev libgl-dev zip unzip
  libssl-dev libzstd-dev libsodium-dev libxxhash-dev libboost-dev
  juce-modules-source libasound2-dev libvorbis-dev libflac-dev libjpeg-dev libpng-dev libfreetype-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
  unicode-data festlex-cmu bzip2 ffmpeg sox verdigris
  xvfb xauth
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

# qov_build <build folder> <build type>
qov_build() {
  local dir="$1" type="$2"
  cmake -S "$QOV_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type"
  cmake --build "$dir"
}

# Reads one counter from `ccache --print-stats` (0 when ccache or the folder is missing).
qov_ccache_counter() {
  local dir="$1" name="$2"
  [ -n "$dir" ] && command -v ccache >/dev/null || { echo 0; return; }
  CCACHE_DIR="$dir" ccache --print-stats 2>/dev/null | awk -v n="$name" '$1 == n { v = $2 } END { print v + 0 }'
}

# qov_timed_build <build folder> <build type>
# qov_build, then a one-line summary of the build's wall time and how many units it compiled
# (objects and precompiled headers written by this run), printed and kept in
# QOV_BUILD_SUMMARY.
qov_timed_build() {
  local dir="$1" type="$2"
  mkdir -p "$dir"
  local stamp="$dir/.qov-build-start"
  touch "$stamp"
  local cache=""
  cache="$(sed -n 's/^QOV_CCACHE_DIR:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)"
  [ -n "$cache" ] || cache="${QOV_CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/qov-studio-ccache}"
  local hits_before misses_before
  hits_before=$(( $(qov_ccache_counter "$cache" direct_cache_hit) + $(qov_ccache_counter "$cache" preprocessed_cache_hit) ))
  misses_before="$(qov_ccache_counter "$cache" cache_miss)"
  local start=$SECONDS
  qov_build "$dir" "$type"
  local wall=$(( SECONDS - start ))
  local units hits misses
  units="$(find "$dir" -newer "$stamp" -type f \( -name '*.o' -o -name '*.gch' \) | wc -l)"
  hits=$(( $(qov_ccache_counter "$cache" direct_cache_hit) + $(qov_ccache_counter "$cache" preprocessed_cache_hit) - hits_before ))
  misses=$(( $(qov_ccache_counter "$cache" cache_miss) - misses_before ))
  rm -f "$stamp"
  QOV_BUILD_SUMMARY="$(printf 'Build: %dm%02ds wall, %d units compiled (ccache: %d hits, %d misses)' \
    $(( wall / 60 )) $(( wall % 60 )) "$units" "$hits" "$misses")"
  echo "$QOV_BUILD_SUMMARY"
}
