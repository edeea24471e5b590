# What .ci/run is built of, apart from what it runs: its clock and budget, its
# steps and summary, the rotation and the shards (sourced; tests/ci_shards_test.py
# runs it with a fake clock and fake tests).
#
# The caller sets: start (ci_now at the start), budget and spare (seconds), whole
# (1: no budget), cores.

ci_now() { date +%s; }
elapsed() { echo $(($(ci_now) - start)); }
# Seconds left before the spare time begins; and before the budget ends.
left() { echo $((budget - spare - $(elapsed))); }
budget_left() { echo $((budget - $(elapsed))); }

ran=()
notrun=()
# What a run found that does not fail it (the gesture seeds' faults).
found=()
# The parts of the run still to come, for the summary of a run that stops early.
pending=()
failure=""
current=""
hint=""
ci_plan() { pending=("$@"); }
# part NAME: the run has reached NAME, which is no longer to come.
part() {
  local i
  for i in "${!pending[@]}"; do
    [ "${pending[$i]}" = "$1" ] && unset "pending[$i]"
  done
  pending=("${pending[@]}")
}
# fail STEP WHY: stops the run, naming the step.
fail() {
  failure="$1: $2"
  exit 1
}
summary() {
  local rc=$? line
  echo
  echo "== .ci/run on $cores cores: $(elapsed) s of a budget of $budget s"
  for line in "${ran[@]}"; do echo "   ran:     $line"; done
  for line in "${notrun[@]}"; do echo "   not run: $line"; done
  for line in "${found[@]}"; do echo "   found:   $line"; done
  if [ "$rc" != 0 ]; then
    [ -n "$failure" ] || failure="${current:-before the first step}: status $rc"
    echo "   FAILED:  $failure"
    for line in "${pending[@]}"; do echo "   kept from running: $line"; done
  fi
  return "$rc"
}

# step NAME COMMAND...: runs it and prints its time; a status other than 0 fails
# the run, and so does ending past the budget. An outside command is stopped when
# the budget ends (a shell function bounds its own commands).
step() {
  local name=$1 s rc=0 limit
  shift
  current=$name
  s=$(ci_now)
  echo "== $name"
  limit=$(budget_left)
  if [ "$whole" = 1 ] || declare -F "$1" >/dev/null; then
    "$@" || rc=$?
  elif [ "$limit" -le 0 ]; then
    rc=124
  else
    timeout "$limit" "$@" || rc=$?
  fi
  echo "== $name: $(($(ci_now) - s)) s (run so far $(elapsed) s)"
  if [ "$whole" != 1 ] && { [ "$(budget_left)" -lt 0 ] || [ "$rc" = 124 ]; }; then
    fail "$name" "past the budget of $budget s"
  fi
  [ "$rc" = 0 ] || fail "$name" "status $rc${hint:+ ($hint)}"
}

# fit_step NAME SECONDS COMMAND...: as step, but a command that does not end in
# SECONDS is stopped and returns 124, which is not a failure: the caller says
# what did not run. A status in fit_ok (e.g. fit_ok=8) is the caller's to judge too.
fit_step() {
  local name=$1 seconds=$2 s rc=0
  shift 2
  current=$name
  s=$(ci_now)
  echo "== $name (at most $seconds s)"
  if [ "$seconds" -le 0 ]; then
    rc=124
  else
    timeout "$seconds" "$@" || rc=$?
  fi
  echo "== $name: $(($(ci_now) - s)) s (run so far $(elapsed) s)"
  [ "$rc" = 0 ] || [ "$rc" = 124 ] || [ "$rc" = "${fit_ok:-}" ] || fail "$name" "status $rc"
  return "$rc"
}

# ci_rotation: a number every commit changes, also in a clone of depth 1: the
# count of commits in a full clone (successive commits, successive numbers), else
# HEAD's id read as a number.
ci_rotation() {
  local id
  if [ "$(git rev-parse --is-shallow-repository 2>/dev/null)" = false ]; then
    git rev-list --count HEAD
  elif id=$(git rev-parse HEAD 2>/dev/null); then
    echo $((16#${id:0:7}))
  else
    echo 0
  fi
}

# ci_turns ROTATION: which of the two sanitizers' sets goes first (turn_first, 0 or
# 1: commits take turns, so that where one fits, each runs every other commit),
# and the rotation of its shards (turn_rotation: the set's own count of turns, so
# that its shards move on between its turns whatever their number).
ci_turns() {
  turn_first=$(($1 % 2))
  turn_rotation=$(($1 / 2))
}

# What each test took in a build tree's last ctest run, in ms (ctest keeps it).
declare -A ci_cost=()
ci_read_costs() {
  local file=$1/Testing/Temporary/CTestCostData.txt name runs secs
  [ -f "$file" ] || return 0
  while read -r name runs secs; do
    [ "$name" = --- ] && break
    [ -n "$secs" ] && ci_cost[$name]=$(awk -v s="$secs" 'BEGIN { printf "%d", s * 1000 + 10 }')
  done <"$file"
}

# The largest ratio (per mille) of a shard's time to what its tests took in the
# default build, over every set run so far.
ci_ratio_seen=0

# ci_list_tests DIR LABELS: the names of the tests of DIR labelled LABELS.
ci_list_tests() {
  ctest --test-dir "$1" -N -L "$2" | sed -n 's/^ *Test *#[0-9]*: //p'
}
# ci_run_tests DIR LABELS REGEX JOBS SECONDS: runs them, stopped (status 124)
# after SECONDS ("whole": never).
ci_run_tests() {
  local dir=$1 labels=$2 regex=$3 jobs=$4 seconds=$5 per=600
  [ "$dir" = build-tsan ] && per=900
  local -a cmd=(ctest --test-dir "$dir" --output-on-failure --timeout "$per" -j "$jobs" -L "$labels" -R "$regex")
  if [ "$seconds" = whole ]; then "${cmd[@]}"; else timeout "$seconds" "${cmd[@]}"; fi
}

# ci_regex NAME...: a regular expression matching those names alone.
ci_regex() {
  local out="" t c
  for t in "$@"; do
    t=${t//\\/\\\\}
    for c in . '*' + '?' '^' '$' '(' ')' '[' ']' '{' '}' '|'; do t=${t//"$c"/\\$c}; done
    out+="${out:+|}$t"
  done
  printf '^(%s)$' "$out"
}

# ci_shards NAME DIR LABELS SECONDS JOBS ROTATION: the tests of DIR labelled
# LABELS in 20 shards (test i in shard i mod 20), run one after another while the
# next fits in SECONDS ("whole": all of them). Whether the next fits is told from
# what the shards before it took against what their tests took in the default
# build (ci_read_costs build); the first, from the largest such ratio of the sets
# before, doubled. A shard still running at the end is stopped and its tests
# counted as not run. The first shard is ROTATION times the shards expected to
# fit, so successive commits run successive shards. Status 1 when a test failed.
ci_shards() {
  local name=$1 dir=$2 labels=$3 seconds=$4 jobs=$5 rotation=$6
  local -a names=()
  mapfile -t names < <(ci_list_tests "$dir" "$labels")
  local n=${#names[@]} t
  if [ "$n" = 0 ]; then
    echo ".ci/run: $name: no tests labelled $labels in $dir" >&2
    return 1
  fi
  local shards=$((n < 20 ? n : 20)) i j known=0 known_ms=0 mean
  for t in "${names[@]}"; do
    if [ -n "${ci_cost[$t]:-}" ]; then known=$((known + 1)) known_ms=$((known_ms + ci_cost[$t])); fi
  done
  mean=$((known > 0 ? known_ms / known : 1000))
  # What each shard's tests took in the default build, in ms.
  local -a base=()
  for ((i = 0; i < shards; i++)); do base[i]=0; done
  for ((j = 0; j < n; j++)); do
    t=${names[j]}
    base[j % shards]=$((base[j % shards] + ${ci_cost[$t]:-$mean}))
  done
  local ratio=$((ci_ratio_seen > 0 ? ci_ratio_seen * 2 : 4000)) own_ms=0 own_base=0
  local fit=$shards
  if [ "$seconds" != whole ]; then
    # The shards expected to fit, for the rotation's step.
    local total=0
    for ((i = 0; i < shards; i++)); do total=$((total + base[i])); done
    fit=$((seconds * 1000 * shards * 1000 / (total * ratio + 1)))
    [ "$fit" -lt 1 ] && fit=1
    [ "$fit" -gt "$shards" ] && fit=$shards
  fi
  local first=$(((rotation % shards) * fit % shards))
  local begun k rc failed=0 cut=0 s took need regex
  local -a done_shards=() skipped=()
  begun=$(ci_now)
  for ((k = 0; k < shards; k++)); do
    i=$(((first + k) % shards))
    if [ "$cut" = 1 ]; then skipped+=("$i"); continue; fi
    local -a members=()
    for ((j = i; j < n; j += shards)); do members+=("${names[j]}"); done
    local limit=whole
    if [ "$seconds" != whole ]; then
      limit=$((seconds - ($(ci_now) - begun)))
      # Its tests' default time at the ratio seen, with a quarter again of room.
      need=$((base[i] * ratio / 1000 * 5 / 4 / 1000 + 1))
      if [ "$need" -gt "$limit" ]; then skipped+=("$i"); continue; fi
    fi
    regex=$(ci_regex "${members[@]}")
    echo "-- $name: shard $((i + 1)) of $shards, ${#members[@]} tests$([ "$limit" != whole ] && echo ", at most $limit s")"
    s=$(ci_now)
    rc=0
    ci_run_tests "$dir" "$labels" "$regex" "$jobs" "$limit" || rc=$?
    took=$(($(ci_now) - s))
    if [ "$rc" = 124 ] && [ "$limit" != whole ]; then
      echo "-- $name: shard $((i + 1)) stopped at the end of its time ($took s)"
      skipped+=("$i")
      cut=1
      continue
    fi
    [ "$rc" = 0 ] || failed=1
    done_shards+=("$i")
    own_ms=$((own_ms + took * 1000)) own_base=$((own_base + base[i]))
    ratio=$((own_ms * 1000 / (own_base + 1)))
    [ "$ratio" -lt 1 ] && ratio=1
    [ "$ratio" -gt "$ci_ratio_seen" ] && ci_ratio_seen=$ratio
  done
  ci_note_shards "$name" "$dir" "$labels" "$shards" "$n" "${#done_shards[@]}" "${skipped[*]}" "${names[@]}"
  return "$failed"
}

# ci_note_shards NAME DIR LABELS SHARDS N RAN "SKIPPED..." NAMES...: what ran and
# what did not, for the summary; the names not run go to DIR/not-run.txt.
ci_note_shards() {
  local name=$1 dir=$2 labels=$3 shards=$4 n=$5 count=$6 skipped=$7 i j
  shift 7
  local -a names=("$@")
  if [ -z "$skipped" ]; then
    ran+=("$name: all $n tests")
    return
  fi
  local list=$dir/not-run.txt notrun_n=0
  : >"$list"
  local -a numbers=()
  for i in $skipped; do
    numbers+=("$((i + 1))")
    for ((j = i; j < n; j += shards)); do
      printf '%s\n' "${names[j]}" >>"$list"
      notrun_n=$((notrun_n + 1))
    done
  done
  ran+=("$name: $((n - notrun_n)) of $n tests ($count of $shards shards)")
  notrun+=("$name: $notrun_n tests, shards ${numbers[*]} of $shards (test i of 'ctest --test-dir $dir -N -L \"$labels\"' in shard i mod $shards), named in $list")
}
