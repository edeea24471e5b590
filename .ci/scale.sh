# The sanitizer, thread-sanitizer and fuzz steps of .ci/run, fitted to the time
# left (sourced by .ci/run, which defines step, left, whole, cores, ran, notrun).
#
# Estimates, as multiples of what this run's default build (B) and default tests
# (T) took: measured on one machine at 8 and at 2 cores, then rounded up.
asan_libs_b=0.80   # the sanitizer build of the Qt-free test programs
asan_rest_b=0.75   # ... of the rest (the window's tests, the driver, the tools)
asan_libs_t=0.50   # their tests
asan_app_t=1.80    # the window's tests
tsan_b=0.80        # the thread sanitizer's build of the window's tests
tsan_t=2.00        # the tests labelled threads
fuzz_b=0.10        # the fuzz targets' build

est() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%d", a * b + 1 }'; }

# ctest_sharded DIR NAME LABELS SECONDS JOBS: runs the tests of the build tree
# DIR whose labels match LABELS in shards, JOBS at once, while the next shard
# fits in SECONDS (all of them when SECONDS is "whole"). Shards start at one that moves on with each
# commit, so runs that cannot run them all run different ones.
ctest_sharded() {
  local dir=$1 name=$2 labels=$3 seconds=$4 jobs=$5
  # Each test's own limit, as the presets give it.
  local timeout=600
  [ "$dir" = build-tsan ] && timeout=900
  local -a names=()
  mapfile -t names < <(ctest --test-dir "$dir" -N -L "$labels" | sed -n 's/^ *Test *#[0-9]*: //p')
  local n=${#names[@]}
  if [ "$n" = 0 ]; then
    echo ".ci/run: $name: no tests labelled $labels in $dir" >&2
    return 1
  fi
  local shards=$(( n < 20 ? 1 : 20 ))
  if [ "$seconds" = whole ]; then shards=1; fi
  local size=$(( (n + shards - 1) / shards ))
  shards=$(( (n + size - 1) / size ))
  local first=$(( $(git rev-list --count HEAD 2>/dev/null || echo 0) % shards ))
  local begun=$(date +%s) done=0 failed=0 k i lo hi regex s took longest=0 need
  local -a skipped=()
  for ((k = 0; k < shards; k++)); do
    i=$(( (first + k) % shards ))
    lo=$(( i * size )); hi=$(( lo + size < n ? lo + size : n ))
    [ "$lo" -ge "$hi" ] && continue
    if [ "$seconds" != whole ]; then
      # The next shard is estimated as the slowest so far, with half again of room.
      need=$(( longest * 3 / 2 ))
      if [ "$done" = 0 ]; then need=$(( seconds / shards )); fi
      if [ $(( $(date +%s) - begun + need )) -gt "$seconds" ]; then
        skipped+=("$(( lo + 1 ))-$hi"); continue
      fi
    fi
    regex=$(printf '%s\n' "${names[@]:lo:hi-lo}" | sed 's/[][\\.*+?^$(){}|]/\\&/g' | paste -sd'|')
    s=$(date +%s)
    # (Run under step, whose || keeps errexit off in here: a failure is counted.)
    ctest --test-dir "$dir" --output-on-failure --timeout "$timeout" -j "$jobs" -L "$labels" -R "^($regex)\$" || failed=1
    took=$(( $(date +%s) - s ))
    [ "$took" -gt "$longest" ] && longest=$took
    done=$(( done + hi - lo ))
  done
  if [ "${#skipped[@]}" = 0 ]; then
    ran+=("$name: all $n tests")
  else
    # Every name not run goes to a file; the summary names the shards and the file.
    local list=$dir/not-run.txt r
    : >"$list"
    for r in "${skipped[@]}"; do printf '%s\n' "${names[@]:${r%-*}-1:${r#*-}-${r%-*}+1}" >>"$list"; done
    ran+=("$name: $done of $n tests (shards of $size, from the one at test $(( first * size + 1 )))")
    notrun+=("$name: $(( n - done )) tests, at positions ${skipped[*]} of 'ctest --test-dir $dir -N -L \"$labels\"', named in $list")
  fi
  return "$failed"
}

# build_within DIR SECONDS TARGET...: builds the targets; given up once SECONDS
# have passed, with timeout's status 124.
build_within() {
  local dir=$1 seconds=$2
  shift 2
  local -a targets=()
  local t
  for t in "$@"; do targets+=(--target "$t"); done
  if [ "$seconds" = whole ]; then
    cmake --build "$dir" -j "$cores" "${targets[@]}"
  else
    timeout "$seconds" cmake --build "$dir" -j "$cores" "${targets[@]}"
  fi
}

ci_scaled() {
  local B=$1 T=$2
  # Most tests wait on the window's timers: twice the cores, four at least, eight at most.
  ctest_jobs=$(( cores * 2 < 4 ? 4 : cores * 2 > 8 ? 8 : cores * 2 ))
  local e_fuzz=$(( $(est "$fuzz_b" "$B") + 3 * 60 ))
  local e_asan_libs=$(( $(est "$asan_libs_b" "$B") + $(est "$asan_libs_t" "$T") ))
  local e_asan_app=$(( $(est "$asan_rest_b" "$B") + $(est "$asan_app_t" "$T") ))
  local e_tsan=$(( $(est "$tsan_b" "$B") + $(est "$tsan_t" "$T") ))
  local all=$(( e_fuzz + e_asan_libs + e_asan_app + e_tsan ))
  local L
  L=$(left)
  echo "== the rest: estimated $all s (fuzz $e_fuzz, sanitizer $e_asan_libs + $e_asan_app," \
       "thread sanitizer $e_tsan), $L s left before the spare time"
  if [ "$whole" = 1 ] || [ "$all" -le "$L" ]; then
    ci_whole
    return
  fi

  # Fuzz: a short run of each target (its build is small).
  local fs=$(( L / 20 / 3 ))
  [ "$fs" -gt 60 ] && fs=60
  [ "$fs" -lt 15 ] && fs=15
  step "fuzz: build" fuzz_build
  local name
  for name in build_import showcase content_server; do step "fuzz: $name, $fs s" fuzz/run.sh "$name" "$fs"; done
  ran+=("fuzz: each target $fs s (60 s in a whole run)")

  # The sanitizers: the Qt-free tests first (the compute and the file library), then
  # the window's tests and the thread sanitizer's share the rest by their estimates.
  L=$(left)
  if [ "$(est 1.3 "$e_asan_libs")" -le "$L" ]; then
    cmake --preset sanitize >/dev/null
    local rc=0
    step "sanitizers: build the Qt-free tests" \
      build_within build-sanitize "$L" test_calc test_share test_gestures test_view test_files || rc=$?
    if [ "$rc" = 124 ]; then
      notrun+=("sanitizers: every test (the build of the Qt-free ones did not end in $L s)")
      notrun+=("thread sanitizer: every test")
      return
    fi
    [ "$rc" = 0 ] || return "$rc"
    step "sanitizers: the Qt-free tests" ctest --test-dir build-sanitize --output-on-failure --timeout 600 -j "$ctest_jobs" \
      -L '^(calc|share|gestures|view|files)$'
    ran+=("sanitizers: every test of calc, share, gestures, view and the file library")
  else
    notrun+=("sanitizers: every test (estimated $e_asan_libs s for the Qt-free ones alone, $L s left)")
    notrun+=("thread sanitizer: every test")
    return
  fi

  L=$(left)
  local app_b tsan_build share_a
  app_b=$(est "$asan_rest_b" "$B")
  tsan_build=$(est "$tsan_b" "$B")
  # Both builds and a shard of each fit: the time left in proportion to the two.
  if [ $(( app_b + tsan_build + (e_asan_app - app_b + e_tsan - tsan_build) / 10 )) -le "$L" ]; then
    share_a=$(( L * e_asan_app / (e_asan_app + e_tsan) ))
    sanitize_app "$share_a" "$app_b"
    tsan_app "$(left)" "$tsan_build"
    return
  fi
  # One fits: which one goes by the commit, so that runs take turns.
  if [ $(( $(git rev-list --count HEAD 2>/dev/null || echo 0) % 2 )) = 0 ]; then
    sanitize_app "$L" "$app_b"
    notrun+=("thread sanitizer: every test (its build and the sanitizer's do not both fit; the next commit runs it)")
  else
    tsan_app "$L" "$tsan_build"
    notrun+=("sanitizers: the window's tests (their build and the thread sanitizer's do not both fit; the next commit runs them)")
  fi
}

fuzz_build() {
  cmake --preset fuzz >/dev/null &&
    cmake --build build-fuzz -j "$cores" --target fuzz_build_import fuzz_showcase fuzz_content_server
}

# sanitize_app SECONDS ESTIMATED-BUILD: the window's tests under the sanitizers.
sanitize_app() {
  local seconds=$1 b=$2 s
  if [ "$b" -ge "$seconds" ]; then
    notrun+=("sanitizers: the window's tests (their build, estimated $b s, does not fit in $seconds s)")
    return
  fi
  local rc=0
  s=$(date +%s)
  step "sanitizers: build the rest" build_within build-sanitize "$seconds" all || rc=$?
  if [ "$rc" = 124 ]; then
    notrun+=("sanitizers: the window's tests (their build did not end in $seconds s)")
    return
  fi
  [ "$rc" = 0 ] || return "$rc"
  step "sanitizers: the window's tests" \
    ctest_sharded build-sanitize "sanitizers, the window's tests" '^app$' $(( seconds - $(date +%s) + s )) \
    "$ctest_jobs"
}

# tsan_app SECONDS ESTIMATED-BUILD: the tests labelled threads under the thread sanitizer.
tsan_app() {
  local seconds=$1 b=$2 s
  if [ "$b" -ge "$seconds" ]; then
    notrun+=("thread sanitizer: every test (its build, estimated $b s, does not fit in $seconds s)")
    return
  fi
  cmake --preset tsan >/dev/null
  local rc=0
  s=$(date +%s)
  step "thread sanitizer: build" build_within build-tsan "$seconds" test_app test_files || rc=$?
  if [ "$rc" = 124 ]; then
    notrun+=("thread sanitizer: every test (its build did not end in $seconds s)")
    return
  fi
  [ "$rc" = 0 ] || return "$rc"
  # As the tsan preset sets them (tests/tsan_suppressions.txt says why).
  export TSAN_OPTIONS="suppressions=$PWD/tests/tsan_suppressions.txt:second_deadlock_stack=1:history_size=7:die_after_fork=0"
  step "thread sanitizer: the tests labelled threads" \
    ctest_sharded build-tsan "thread sanitizer" '^threads$' $(( seconds - $(date +%s) + s )) 4
}

# Every step whole, as on a machine with time enough.
ci_whole() {
  cmake --preset sanitize >/dev/null
  step "sanitizers: build" cmake --build --preset sanitize
  step "sanitizers: every test" ctest --preset sanitize
  ran+=("sanitizers: every test")
  cmake --preset tsan >/dev/null
  step "thread sanitizer: build" cmake --build --preset tsan --target test_app test_files
  step "thread sanitizer: the tests labelled threads" ctest --preset tsan
  ran+=("thread sanitizer: every test labelled threads")
  step "fuzz: build" fuzz_build
  local name
  for name in build_import showcase content_server; do step "fuzz: $name, 60 s" fuzz/run.sh "$name" 60; done
  ran+=("fuzz: each target 60 s")
}
