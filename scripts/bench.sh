#!/usr/bin/env bash
# Builds the benchmarks under bench/ in a Release tree of their own
# (build-bench) and runs every one headless; the figures are medians, and
# each speed case gives its ratio beside its raw baseline, both timed in the
# same run. TAV_BENCH_CPU=n runs them pinned to that processor (taskset), so
# that a machine others share moves them less.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=$(ninja -C build-bench -t targets all | sed -n 's/^\(bench_[a-z_]*\): .*/\1/p' | grep -v autogen | sort -u)
# shellcheck disable=SC2086
cmake --build build-bench -j "$(nproc)" --target $targets
export QT_QPA_PLATFORM=offscreen
pin=()
if [ -n "${TAV_BENCH_CPU:-}" ] && command -v taskset >/dev/null; then
  pin=(taskset -c "$TAV_BENCH_CPU")
fi
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "${pin[@]}" "$b" --benchmark_min_time=0.2
done
