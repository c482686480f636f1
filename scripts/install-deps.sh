#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Quick when everything is already there: apt runs only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libwxgtk3.2-dev libwxgtk-media3.2-dev wx3.2-i18n
  libboost-serialization-dev libboost-filesystem-dev
  libcurl4-openssl-dev libcal3d12-dev nlohmann-json3-dev libcairo2-dev libpango1.0-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libx11-dev fonts-dejavu-core fonts-wqy-microhei locales
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gettext zip unzip poppler-utils librsvg2-bin imagemagick x11-utils python3 openssl ca-certificates
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
