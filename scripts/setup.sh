#!/bin/sh
# Installs everything the build and the tests need on a fresh Debian 12 machine.
# Runs as root, or through sudo otherwise. Pass --training to add the trainer's
# packages (python3-torch, large) and --match for the sparring engine.
# The Windows cross build needs mingw-w64 (posix threads) and the Khronos
# headers; its smoke test runs under wine (i386), which --no-wine leaves out.
set -e
if [ "$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi
PKGS="build-essential cmake ninja-build pkg-config xz-utils python3 python3-numpy \
  libboost-dev libboost-program-options-dev libboost-thread-dev libboost-system-dev \
  libgtest-dev libgmock-dev libopenblas-dev \
  ocl-icd-opencl-dev opencl-clhpp-headers pocl-opencl-icd clinfo \
  g++-mingw-w64-i686 g++-mingw-w64-i686-posix opencl-c-headers"
WINE=1
for arg in "$@"; do
  case "$arg" in
    --training) PKGS="$PKGS python3-torch" ;;
    --match) PKGS="$PKGS gnugo" ;;
    --no-wine) WINE= ;;
  esac
done
export DEBIAN_FRONTEND=noninteractive
if [ -n "$WINE" ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  PKGS="$PKGS wine wine32:i386"
fi
# Only what is missing: a start of scripts/run.sh on a ready machine runs no
# apt-get at all.
MISSING=
for p in $PKGS; do
  if ! dpkg-query -W -f='${db:Status-Status}\n' "$p" 2>/dev/null | grep -qx installed; then
    MISSING="$MISSING $p"
  fi
done
if [ -n "$MISSING" ]; then
  $SUDO apt-get update -q
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -q --no-install-recommends $MISSING
fi
