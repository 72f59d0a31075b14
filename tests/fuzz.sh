#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the picture decoder's fuzzer, seeded by the corpus the tests make.
#
#   fuzz.sh <bin folder> [seconds]    60 seconds unless told; a longer run, half an hour:
#                                     bash tests/fuzz.sh build/asan/bin 1800
# The inputs it finds stay in <bin folder>/fuzz-corpus for the next run; a crash is written
# to <bin folder>/fuzz-findings and fails the run.
set -euo pipefail
bin=$(cd "$1" && pwd)
seconds=${2:-60}
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
QT_QPA_PLATFORM=offscreen "$bin/picture_probe" corpus "$seeds" "$bin"
mkdir -p "$bin/fuzz-corpus" "$bin/fuzz-findings"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
cd "$bin/fuzz-findings"
status=0
"$bin/fuzz_picture" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 "$bin/fuzz-corpus" "$seeds" >"$seeds/fuzz.log" 2>&1 || status=$?
grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::|ERROR|SUMMARY|runtime error' "$seeds/fuzz.log" || true
if [ "$status" -ne 0 ]; then
  tail -40 "$seeds/fuzz.log"
  echo "fuzz: the fuzzer found a fault (exit $status); the input is in $bin/fuzz-findings"
  exit 1
fi
echo "fuzz: no fault in $seconds s; PASS"
