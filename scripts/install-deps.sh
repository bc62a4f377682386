#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the programs and the tests need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build ccache pkg-config \
  qt6-base-dev qt6-svg-dev libgl-dev \
  libsqlite3-dev libpugixml-dev libsodium-dev \
  libgtest-dev libgmock-dev googletest \
  fonts-liberation2 fonts-dejavu-core >/dev/null
