#!/usr/bin/env bash
# Installs every Debian package that building, running, testing and packaging Vocalert
# needs (the last line: the tools that make the Debian package and check the installed files).
# Only what is missing is installed, so a second run takes a second or two.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format clang-tidy git
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev qcoro-qt6-dev libqt6svg6
  libsndfile1-dev libsqlite3-dev sqlite3
  postgresql-15 postgresql-client-15 libpq-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  pulseaudio pulseaudio-utils sox espeak-ng
  xvfb xdotool x11-utils imagemagick openbox trayer libxcb1-dev
  fonts-liberation fonts-dejavu-core poppler-utils
  qt6-qpa-plugins libqt6multimedia6
  lintian appstream desktop-file-utils dpkg-dev file binutils
  dbus dbus-daemon dbus-bin tzdata libical-dev python3-icalendar
  libespeak-ng-dev espeak-ng-data libsamplerate0-dev
  at-spi2-core python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi
