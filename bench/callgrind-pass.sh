#!/usr/bin/env bash
# Instructions per update pass of the real home screen, under callgrind:
#   bench/callgrind-pass.sh [every_figure|dmgscale|level_sweep] [PASSES] [BUILD_DIR]
# Counts only the passes (the start-up and warm-up run uninstrumented), so the
# figure compares reliably between builds. Keeps the profile in
# BUILD_DIR/callgrind.<case>.out for callgrind_annotate.
set -euo pipefail
name=${1:-every_figure}
passes=${2:-100}
build=${3:-build}
out="$build/callgrind.$name.out"
valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" \
  "$build/bench/bench_app_passes" "$name" "$passes" >/dev/null 2>&1
total=$(awk '/^totals:/ { t = $2 } END { print t }' "$out")
awk -v t="$total" -v n="$passes" -v c="$name" \
  'BEGIN { printf "%s: %.0f instructions per pass (%d passes, profile in '"$out"')\n", c, t / n, n }'
