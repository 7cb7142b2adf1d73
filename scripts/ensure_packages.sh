#!/usr/bin/env bash
# Installs the Debian packages Qorvel needs that are not on the machine yet.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libgl-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-alsa  # Qt Multimedia plays MP3 through these
  libsqlite3-dev liblua5.3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk python3-lunardate espeak-ng poppler-utils openssl
  python3-jieba  # the segmenter of the text-claims checker (tools/text_claims)
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
