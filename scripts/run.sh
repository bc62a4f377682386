#!/usr/bin/env bash
# Installs what is needed, builds, and starts Tavlora on a data folder
# (default: ~/tavlora-data, created by Tavlora, readable by its user
# alone, and filled on first start).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export TAVLORA_HOME="${TAVLORA_HOME:-$HOME/tavlora-data}"
exec build/quotation/tavlora "$@"
