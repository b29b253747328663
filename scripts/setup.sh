#!/bin/sh
# Installs everything the build and the tests need on a fresh Debian 12 machine.
# Runs as root, or through sudo otherwise. Pass --training to add the trainer's
# packages (python3-torch, large) and --match for the sparring engine.
set -e
if [ "$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi
PKGS="build-essential cmake ninja-build pkg-config xz-utils python3 python3-numpy \
  libboost-dev libboost-program-options-dev libboost-thread-dev libboost-system-dev \
  libgtest-dev libgmock-dev libopenblas-dev \
  ocl-icd-opencl-dev opencl-clhpp-headers pocl-opencl-icd clinfo \
  g++-mingw-w64-i686"
for arg in "$@"; do
  case "$arg" in
    --training) PKGS="$PKGS python3-torch" ;;
    --match) PKGS="$PKGS gnugo" ;;
  esac
done
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $PKGS
