#!/usr/bin/env bash
# Installs every Debian package Orvane Designer and Vodrel need to build, run and test.
# Idempotent: when everything is present it prints nothing and runs no apt-get at all.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev googletest libbenchmark-dev libglm-dev
  # the equilibrium solver's peer in the benchmarks and its oracle in the tests (never in the programs)
  libeigen3-dev
  # GUI: Qt 6 widgets and GL surfaces
  qt6-base-dev libqt6opengl6-dev libqt6openglwidgets6 qt6-qpa-plugins libgl1-mesa-dri
  # OpenGL 1.1 + GLU, EGL for headless rendering
  libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0 libgles-dev
  # JavaScript engine
  libmozjs-102-dev
  # JPEG
  libjpeg62-turbo-dev
  # media layer (and ffmpeg/ffprobe as test oracles)
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
  # 3D text
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation
  # sun position
  libnova-dev
  # GUI smoke tests; the window tests also run under a window manager, ask it for its stacking list and give input
  # through the X server's XTest extension
  xvfb xauth openbox x11-utils libxtst-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
