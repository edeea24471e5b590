#!/usr/bin/env bash
# Runs one fuzz target of the "fuzz" preset for a number of seconds:
#   fuzz/run.sh NAME SECONDS [libFuzzer options ...]
# The start corpus fuzz/corpus/NAME/, and the tests' fixtures/NAME/ where there is
# one, is read, never written; what the run finds goes to build-fuzz/corpus-NAME/
# (kept between runs), a crashing input to build-fuzz/artifacts/. Exits non-zero on a crash or a sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1
seconds=$2
shift 2
bin=build-fuzz/fuzz/fuzz_$name
work=build-fuzz/corpus-$name
seeds=("fuzz/corpus/$name")
if [ -d "tests/fixtures/$name" ]; then seeds+=("tests/fixtures/$name"); fi
mkdir -p "$work" build-fuzz/artifacts
exec "$bin" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/ \
  "$@" "$work" "${seeds[@]}"
