# The steps of .ci/run after ./test, in the time left (sourced by .ci/run, with
# .ci/lib.sh): the sanitizer floor, fuzzing, the shards of the window's tests under
# the sanitizers and of the tests labelled threads under the thread sanitizer, and
# more seeds of the gesture test.

# The labels CI selects by. Every test carries one of these (tests/labels.py).
ci_floor_labels='^(calc|share|gestures|view|files)$' # the Qt-free test programs
ci_window_labels='^(app|drive)$'                     # the window's tests, the driver's scripts
ci_threads_labels='^threads$'                        # beside app or files: the thread sanitizer's
ci_tree_labels='^tree$'                              # checks of the tree: none of the build's code

# The sanitizers' build of the window and the driver, and the thread sanitizer's
# build, as multiples of what this run's build of the floor took (measured on this
# project at two and at eight cores: about 0.95 and 1.0), with room. A build that
# runs out of time anyway is stopped, and its tests are named as not run.
app_build_f=1.2
tsan_build_f=1.3

floor_targets=(test_calc test_share test_gestures test_view test_files)

ci_jobs() {
  # Most tests wait on the window's timers: twice the cores, four at least, eight at most.
  ctest_jobs=$((cores * 2 < 4 ? 4 : cores * 2 > 8 ? 8 : cores * 2))
}

# The floor, whatever the time: the Qt-free tests under the address and
# undefined-behaviour sanitizers. Where it does not end within the budget, the run
# fails (step). Sets floor_build_s.
ci_floor() {
  part "sanitizer floor"
  step "sanitizers: configure" ci_configure sanitize
  local s t names ms=0 n
  s=$(ci_now)
  step "sanitizers: build the Qt-free tests" cmake --build build-sanitize -j "$cores" --target "${floor_targets[@]}"
  floor_build_s=$(($(ci_now) - s))
  s=$(ci_now)
  tests_in=build-sanitize step "sanitizers: the Qt-free tests" ctest --test-dir build-sanitize --output-on-failure \
    --timeout 600 -j "$ctest_jobs" -L "$ci_floor_labels"
  ran+=("sanitizers: every test of calc, share, gestures, view and the file library (the floor)")
  # What the sanitizers cost against the default build, for the first shard after it.
  mapfile -t names < <(ci_list_tests build-sanitize "$ci_floor_labels")
  for n in "${names[@]}"; do ms=$((ms + ${ci_cost[$n]:-0})); done
  t=$(($(ci_now) - s))
  [ "$ms" -gt 0 ] && ci_ratio_seen=$((t * 1000 * 1000 / ms))
  echo "== the floor took $t s against ${ms} ms of the same tests in the default build"
}

fuzz_build_targets=(fuzz_build_import fuzz_showcase fuzz_content_server)
fuzz_build() {
  cmake --preset fuzz >/dev/null && cmake --build build-fuzz -j "$cores" --target "${fuzz_build_targets[@]}"
}
fuzz_targets=(build_import showcase content_server)

# Each fuzz target for a twentieth of the time left, shared (at most 60 s each);
# not at all where that is under 10 s.
ci_fuzz() {
  part "fuzz"
  local L fs name
  L=$(left)
  fs=$((L / 20 / ${#fuzz_targets[@]}))
  [ "$fs" -gt 60 ] && fs=60
  if [ "$fs" -lt 10 ]; then
    notrun+=("fuzz: every target ($L s left before the spare time)")
    return
  fi
  # fit_step bounds an outside command: the build, not the shell function around it.
  step "fuzz: configure" ci_configure fuzz
  if ! fit_step "fuzz: build" "$L" cmake --build build-fuzz -j "$cores" --target "${fuzz_build_targets[@]}"; then
    notrun+=("fuzz: every target (its build did not end in $L s)")
    return
  fi
  for name in "${fuzz_targets[@]}"; do
    # libFuzzer stops itself; the room is for its start and its last report.
    fit_step "fuzz: $name, $fs s" $((fs + 60)) fuzz/run.sh "$name" "$fs" ||
      fail "fuzz: $name" "did not stop after $fs s"
  done
  ran+=("fuzz: each target $fs s (60 s in a whole run)")
}

# ci_fitted_set PART BUILD-DIR PRESET FACTOR NAME LABELS JOBS ROTATION TARGET...:
# the build, where it is expected to fit, then the shards while time is left.
ci_fitted_set() {
  local what=$1 dir=$2 preset=$3 factor=$4 name=$5 labels=$6 jobs=$7 rotation=$8
  shift 8
  part "$what"
  local L b
  L=$(left)
  b=$(awk -v f="$factor" -v b="$floor_build_s" 'BEGIN { printf "%d", f * b + 1 }')
  if [ "$b" -ge "$L" ]; then
    notrun+=("$what: every test (its build, expected to take $b s, does not fit in $L s)")
    return
  fi
  step "$what: configure" ci_configure "$preset"
  local -a targets=()
  local t
  for t in "$@"; do targets+=(--target "$t"); done
  if ! fit_step "$what: build" "$L" cmake --build "$dir" -j "$cores" "${targets[@]}"; then
    notrun+=("$what: every test (the build did not end in $L s)")
    return
  fi
  L=$(left)
  if [ "$L" -le 0 ]; then
    notrun+=("$what: every test (no time left after the build)")
    return
  fi
  step "$what: shards" ci_shards "$name" "$dir" "$labels" "$L" "$jobs" "$rotation"
}

ci_window() {
  ci_fitted_set "sanitizers: the window's tests" build-sanitize sanitize "$app_build_f" \
    "sanitizers, the window's tests" "$ci_window_labels" "$ctest_jobs" "$1" test_app drive
}
ci_threads() {
  # As the tsan preset sets them (tests/tsan_suppressions.txt says why).
  export TSAN_OPTIONS="suppressions=$PWD/tests/tsan_suppressions.txt:second_deadlock_stack=1:history_size=7:die_after_fork=0"
  ci_fitted_set "thread sanitizer" build-tsan tsan "$tsan_build_f" \
    "thread sanitizer" "$ci_threads_labels" 4 "$1" test_app test_files
}

# The gesture test with more seeds than ./test gives it (VC_GESTURE_SEEDS=FIRST:COUNT
# replaces its own), from a first seed the commit gives, so commits try different
# ones. In a fitted run they have a slice of their own (VC_CI_SEEDS_SECONDS, 300 s),
# held back from the steps before, played in batches each as large as the ones
# before say fits; a whole run plays VC_CI_SEEDS seeds a case (100). A seed that
# finds a fault is a finding, not a failure of the run: those seeds are new to each
# commit, and what they find was there before it (the fixed seeds in ./test guard
# what is mended). Each is named in the summary, its script printed whole in the
# log (the clone CI runs in is not kept) and written to build/gesture-findings/ to
# replay (build/tools/drive/drive FILE). A test that fails otherwise (a crash, a
# time out) fails the run.
gesture_tests='(^|/)Gestures\.'
findings_dir=build/gesture-findings
gesture_seconds=${VC_CI_SEEDS_SECONDS:-300}

# gesture_findings LOG: keeps and prints the script of every seed LOG says failed,
# and names them in the summary; status 1 when a test failed without such a seed.
gesture_findings() {
  local log=$1 file fault
  mkdir -p "$findings_dir"
  while IFS=$'\t' read -r file fault; do
    found+=("gesture $fault ($file)")
    echo "== found: gesture $fault; its script, which build/tools/drive/drive FILE replays:"
    cat "$file"
    echo "== (end of the script of $file)"
  done < <(awk -v dir="$findings_dir" '
    /^seed [0-9]+ at [a-z]+ [0-9]+x[0-9]+ fails; its script:$/ {
      label = $2 " at " $4 " " $5; file = dir "/seed-" $2 "-" $4 "-" $5 ".txt"; fault = ""; on = 1
      printf "" > file; next }
    on && /^$/ { close(file); sub(/ +$/, "", fault); print file "\tseed " label ": " fault; on = 0; next }
    on { print > file; if ($0 ~ /^# / && $0 !~ /^# gestures seed/) fault = substr($0, 3) }
  ' "$log")
  # Every test ctest lists as failed must have failed on a seed in its own
  # output (a skipped test is listed too, apart; a crash or time out is not Failed).
  awk '
    /Test +#[0-9]+: Gestures\.[A-Za-z]+ / { t = $0; sub(/.*Test +#[0-9]+: /, "", t); sub(/ .*/, "", t) }
    /^seed [0-9]+ at [a-z]+ [0-9]+x[0-9]+ fails; its script:$/ { seeded[t] = 1 }
    /^The following tests FAILED:$/ { failed = 1; next }
    failed && /^[[:space:]]+[0-9]+ - / { n = $3; if ($4 != "(Failed)" || !(n in seeded)) bad = 1; next }
    failed { failed = 0 }
    END { exit bad }
  ' "$log"
}

# gesture_batch FIRST COUNT SECONDS: one batch of seeds, stopped after SECONDS
# (status 124, which is no failure); its output also kept to read the findings.
gesture_batch() {
  local name="gesture seeds $1 to $(($1 + $2 - 1))" log=build/gesture-seeds-$1.log rc=0
  current=$name
  # ctest's own limit on a test (1500 s unless told) past the batch's: a batch
  # sized to the time left is stopped, not failed.
  fit_ok=8 fit_step "$name" "$3" env VC_GESTURE_SEEDS="$1:$2" ctest --test-dir build --output-on-failure \
    --timeout $(($3 + 300)) -j "$ctest_jobs" -R "$gesture_tests" 2>&1 | tee "$log" || rc=$?
  case $rc in
  0 | 124) ;;
  8)
    if ! gesture_findings "$log"; then
      ci_note_failed build
      fail "$name" "a gesture test failed without a seed's fault (see above)"
    fi
    ;;
  *) fail "$name" "status $rc" ;;
  esac
  return "$rc"
}

ci_gestures() {
  part "gesture seeds"
  local rotation=$1 n
  n=$(ctest --test-dir build -N -R "$gesture_tests" | sed -n 's/^Total Tests: //p')
  if [ "${n:-0}" = 0 ]; then
    notrun+=("gesture seeds: the build has no Gestures test")
    return
  fi
  local first=$((1000000 + rotation % 1000 * 10000)) count=1 next took s rc L ends before=${#found[@]} stopped=0
  next=$first
  if [ "$whole" = 1 ]; then
    count=${VC_CI_SEEDS:-100}
    gesture_batch "$first" "$count" 999999 || true
    ran+=("gesture seeds: $first to $((first + count - 1)), $count a case, $((${#found[@]} - before)) found")
    return
  fi
  ends=$(($(ci_now) + gesture_seconds))
  while :; do
    L=$(left)
    [ "$L" -le $((ends - $(ci_now))) ] || L=$((ends - $(ci_now)))
    [ "$L" -ge 5 ] || break
    s=$(ci_now)
    rc=0
    gesture_batch "$next" "$count" "$L" || rc=$?
    took=$(($(ci_now) - s))
    if [ "$rc" = 124 ]; then
      notrun+=("gesture seeds: $next to $((next + count - 1)) (stopped at the end of their time)")
      stopped=1
      break
    fi
    next=$((next + count))
    # The next batch: what the time left holds at the rate seen, less a quarter;
    # at most four times as many as all batches before it played.
    count=$((took > 0 ? (L - took) * 3 / 4 * count / took : count * 4))
    [ "$count" -gt $(((next - first) * 4)) ] && count=$(((next - first) * 4))
    [ "$count" -ge 1 ] || break
  done
  if [ "$next" = "$first" ]; then
    [ "$stopped" = 1 ] || notrun+=("gesture seeds: none ($L s left of their $gesture_seconds s)")
  else
    ran+=("gesture seeds: $first to $((next - 1)), $((next - first)) a case (VC_GESTURE_SEEDS=$first:$((next - first))), $((${#found[@]} - before)) found")
  fi
}

# The floor, then the rest fitted to the time left: fuzz, then the two sanitizers'
# shards (which goes first alternates, so that where only one fits they take
# turns), all with the gesture slice held back; then extra gesture seeds in it.
ci_scaled() {
  ci_jobs
  ci_read_costs build
  local rotation
  rotation=$(ci_rotation)
  ci_floor
  reserved=$gesture_seconds
  ci_fuzz
  ci_first_set "$rotation"
  if [ "$turn_first" = 0 ]; then
    ci_window "$rotation"
    ci_threads "$rotation"
  else
    ci_threads "$rotation"
    ci_window "$rotation"
  fi
  reserved=0
  ci_gestures "$rotation"
}

# Every step whole, whatever the time; the tests also at the optimisation that ships.
ci_whole() {
  ci_jobs
  ci_read_costs build
  ci_floor
  part "sanitizers: the window's tests"
  step "sanitizers: build the rest" cmake --build build-sanitize -j "$cores"
  tests_in=build-sanitize step "sanitizers: every other test" ctest --test-dir build-sanitize --output-on-failure \
    --timeout 600 -j "$ctest_jobs" -LE "^(calc|share|gestures|view|files|tree)\$"
  ran+=("sanitizers: every test")
  part "thread sanitizer"
  step "thread sanitizer: configure" ci_configure tsan
  step "thread sanitizer: build" cmake --build build-tsan -j "$cores" --target test_app test_files
  tests_in=build-tsan step "thread sanitizer: the tests labelled threads" ctest --preset tsan
  ran+=("thread sanitizer: every test labelled threads")
  part "fuzz"
  step "fuzz: build" fuzz_build
  local name
  for name in "${fuzz_targets[@]}"; do step "fuzz: $name, 60 s" fuzz/run.sh "$name" 60; done
  ran+=("fuzz: each target 60 s")
  ci_gestures "$(ci_rotation)"
  part "the shipped optimisation"
  step "the shipped optimisation: configure" ci_configure shipped
  step "the shipped optimisation: build" cmake --build build-shipped -j "$cores"
  tests_in=build-shipped step "the shipped optimisation: every test" ctest --preset shipped
  ran+=("every test, its own code built as the application ships")
}
