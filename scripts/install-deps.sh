#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and `make run` need.
# Idempotent: only what is missing is installed, and the package lists are
# refreshed once, only when something is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache make pkg-config lld python3
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  qt6-multimedia-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-translations-l10n
  libtinyxml-dev libjsoncpp-dev libqrencode-dev
  libssl-dev qtkeychain-qt6-dev
  fonts-wqy-microhei fontconfig
  xvfb xauth
  x11-utils xdotool openbox
  zbar-tools
)
# Extra packages for one target, named on the command line
# (`make test-clang` asks for clang).
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
