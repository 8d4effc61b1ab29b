# Shared by the set-up scripts: the checkout, the packages the build needs, and a build step.
set -euo pipefail

QOV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian 12 packages the build and the tests use.
QOV_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config fonts-noto-cjk
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev zip unzip
  libssl-dev libzstd-dev libsodium-dev libxxhash-dev
  juce-modules-source libasound2-dev libvorbis-dev libflac-dev libjpeg-dev libpng-dev libfreetype-dev
  libgtest-dev libgmock-dev libbenchmark-dev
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
