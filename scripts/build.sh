#!/usr/bin/env bash
# Configures and builds everything into ./build.
set -euo pipefail
cd "$(dirname "$0")/.."
# No debug information: even line tables took a quarter of the compile time
# of the larger sources, and two cores must build everything twice in CI. The
# sanitizer build (scripts/test.sh) keeps line tables for its reports.
# Arguments go to the configure (scripts/test.sh passes its ctest option).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" "$@" >/dev/null
cmake --build build -j "$(nproc)"
