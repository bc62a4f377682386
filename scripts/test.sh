#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test headless in the
# ordinary build (./build); then builds the tests of the code that reads or
# stores outside data and the fuzz targets with AddressSanitizer,
# UndefinedBehaviorSanitizer and warnings as errors (./build-asan) and runs
# them. TAV_QUICK=1 skips the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# ctest runs each test program's tests in two processes, not one process a
# test: starting the programs took most of the tests' time
# (tests/CMakeLists.txt). ctest -R then picks programs.
bash scripts/build.sh -DTAV_CTEST_BY_PROGRAM=ON
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
# The tests' scratch folders go to the memory file system where the machine
# has one with room (2 GB free on /dev/shm): the tests write, replace and
# flush thousands of small files and databases, and on a disk every replace
# and every commit waits for the disk, which took most of the slowest tests'
# time. TMPDIR set by the caller is kept.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] &&
   [ "$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')" -ge 2097152 ] 2>/dev/null; then
  scratch="$(mktemp -d /dev/shm/tavtest.XXXXXX)"
  export TMPDIR="$scratch"
  trap 'rm -rf "$scratch"' EXIT
fi
if [ "${TAV_QUICK:-0}" != 1 ]; then
  # Line tables (-g1) are all the sanitizers' reports need, at two thirds of
  # the compile time of full debug information. The sanitizer tree is
  # configured while the ordinary tests run: the configure keeps one core
  # busy for a while, and the tests leave a core idle at their end.
  asan_log="$(mktemp)"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAV_SANITIZE=ON \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTAV_CTEST_BY_PROGRAM=ON >"$asan_log" 2>&1 &
  asan_configure=$!
fi
ctest --test-dir build --output-on-failure -j "$jobs"
if [ "${TAV_QUICK:-0}" != 1 ]; then
  if ! wait "$asan_configure"; then
    cat "$asan_log" >&2
    exit 1
  fi
  rm -f "$asan_log"
  cmake --build build-asan -j "$jobs"
  # Leaks are reported, and stop the run, except what Qt and fontconfig keep
  # until the process ends (scripts/lsan.supp). The leak checker does not
  # follow the thread-local blocks of loaded libraries
  # (intercept_tls_get_addr=0): on a busy machine its end-of-process scan
  # read a freed one and ended test_public with "Tracer caught signal 11" in
  # seven runs out of eight, after every test had passed.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi
