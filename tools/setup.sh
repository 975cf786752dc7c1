#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quendel needs.
# Safe to run again: it updates the package lists once and installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6svg6-dev qt6-svg-dev
  qt6-qpa-plugins libgl-dev
  nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick poppler-utils sox
  fluidsynth fluid-soundfont-gm timidity
  fontforge python3-fontforge fonts-dejavu-core fonts-urw-base35 fonts-noto-color-emoji fontconfig
  clang libclang-rt-dev clang-format
  desktop-file-utils libxml2-utils shared-mime-info xdg-utils dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
