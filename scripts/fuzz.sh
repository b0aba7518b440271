#!/usr/bin/env bash
# Reliability run, not part of the test command: builds kelvo with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan and fuzzes `kelvo script` for the given time.
#
#   bash scripts/fuzz.sh [SECONDS] [JOBS]        (default 1800 seconds, 4 parallel runs)
#
# Prints one JSON line: runs, crashes (a signal, an exit status other than 0-3 or a sanitizer
# report), hangs (no end within 60 s), watchdog (the script's own 10 s limit stopped it),
# non-JSON lines on standard output, and whether the database is unchanged. Findings (the
# script and its output) are kept in build-asan/fuzz/findings. Exit status 1 when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
jobs=${2:-4}
cmake -S . -B build-asan -G Ninja -DKELVO_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" > /dev/null
cmake --build build-asan --target kelvo
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=86
export UBSAN_OPTIONS=print_stacktrace=1:exitcode=87
exec python3 scripts/fuzz.py --kelvo build-asan/host/kelvo --work build-asan/fuzz --seconds "$seconds" --jobs "$jobs"
