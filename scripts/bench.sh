#!/usr/bin/env bash
# Builds the benchmarks under bench/ in a Release tree of their own
# (build-bench) and runs every one headless; the figures are medians.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=$(ninja -C build-bench -t targets all | sed -n 's/^\(bench_[a-z_]*\): .*/\1/p' | grep -v autogen | sort -u)
# shellcheck disable=SC2086
cmake --build build-bench -j "$(nproc)" --target $targets
export QT_QPA_PLATFORM=offscreen
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
