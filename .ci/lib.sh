# What .ci/run is built of, apart from what it runs: its clock and budget, its
# steps and summary, the rotation and the shards (sourced; tests/ci_shards_test.py
# runs it with a fake clock and fake tests).
#
# The caller sets: start (ci_now at the start), budget and spare (seconds), whole
# (1: no budget), cores.

ci_now() { date +%s; }
elapsed() { echo $(($(ci_now) - start)); }
# Seconds held back for a later step (the gesture seeds' slice).
reserved=0
# Seconds left before the spare time (and what is held back) begins; and before the budget ends.
left() { echo $((budget - spare - reserved - $(elapsed))); }
budget_left() { echo $((budget - $(elapsed))); }

# Where this machine keeps, between runs, which shards each set ran (VC_CI_RECORD; empty: nowhere).
ci_record=${VC_CI_RECORD-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/vantiro-ci}

ran=()
notrun=()
# Each test that failed, and where: "NAME (SET, shard I of N)".
failed_tests=()
# What a run found that does not fail it (the gesture seeds' faults).
found=()
# The parts of the run still to come, for the summary of a run that stops early.
pending=()
failure=""
current=""
hint=""
ci_plan() { pending=("$@"); }
# part NAME: the run has reached NAME, which is no longer to come; a failure before
# its first step is its own.
part() {
  local i
  current=$1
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
    for line in "${pending[@]}"; do echo "   kept from running: $line"; done
    echo "   FAILED:  $failure"
    for line in "${failed_tests[@]}"; do echo "   failed:  $line"; done
  fi
  return "$rc"
}

# ci_configure PRESET [ARGS...]: cmake's configure, quiet but for its errors.
ci_configure() { cmake --preset "$@" >/dev/null; }

# ctest's own list of the tests its last run in DIR failed.
ci_failed_log() { echo "$1/Testing/Temporary/LastTestsFailed.log"; }
# ci_note_failed DIR [WHERE]: names each test the last ctest run in DIR failed, for the summary.
ci_note_failed() {
  local file line
  file=$(ci_failed_log "$1")
  [ -f "$file" ] || return 0
  while IFS= read -r line; do
    [ -n "$line" ] && failed_tests+=("${line#*:}${2:+ ($2)}")
  done <"$file"
}

# step NAME COMMAND...: runs it and prints its time; a status other than 0 fails
# the run, and so does ending past the budget. An outside command is stopped when
# the budget ends (a shell function bounds its own commands). With tests_in=DIR, a
# ctest run in DIR: a failure names its failed tests.
step() {
  local name=$1 s rc=0 limit
  shift
  current=$name
  s=$(ci_now)
  echo "== $name"
  [ -z "${tests_in:-}" ] || rm -f "$(ci_failed_log "$tests_in")"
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
  if [ "$rc" != 0 ]; then
    [ -z "${tests_in:-}" ] || ci_note_failed "$tests_in"
    fail "$name" "status $rc${hint:+ ($hint)}"
  fi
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
# commits of the first-parent line in a full clone (a merged branch counts one),
# else HEAD's id read as a number. What the shards fall back on with no record.
ci_rotation() {
  local id
  if [ "$(git rev-parse --is-shallow-repository 2>/dev/null)" = false ]; then
    git rev-list --count --first-parent HEAD
  elif id=$(git rev-parse HEAD 2>/dev/null); then
    echo $((16#${id:0:7}))
  else
    echo 0
  fi
}

# ci_record_file KEY: the record's file for KEY (a set's name), or nothing with no record.
ci_record_file() {
  [ -n "$ci_record" ] || return 0
  [ -d "$ci_record" ] || mkdir -p "$ci_record" 2>/dev/null || return 0
  [ -w "$ci_record" ] || return 0
  echo "$ci_record/${1//[^A-Za-z0-9]/-}"
}

# ci_first_set ROTATION: which of the two sanitizers' sets goes first (turn_first, 0
# or 1): the other than last time by the record, else by the commit. Where only one
# fits a run, each goes first, and so runs, every other run.
ci_first_set() {
  local file last
  file=$(ci_record_file "first set")
  if [ -f "$file" ] && read -r last <"$file" && [[ $last == [01] ]]; then
    turn_first=$((1 - last))
  else
    turn_first=$(($1 % 2))
  fi
  [ -z "$file" ] || echo "$turn_first" >"$file" || true
}

# ci_order NAME SHARDS ROTATION: the shards of set NAME in the order to try them
# (ci_order_shards). By the record, those this machine ran least lately first:
# where each run of the set runs one shard at least, every shard runs within SHARDS
# runs of it, whatever time each has. With no record, successive shards from a start the
# commit gives: a fixed stride prime to SHARDS (about 0.38 of them), by every other
# commit, and half the shards on between a commit and the next, so that a set that
# runs every other commit, or every commit, starts at each shard within 2 x SHARDS
# commits, well spread on the way.
ci_order() {
  local name=$1 shards=$2 rotation=$3 file i stride a b t
  ci_order_shards=()
  file=$(ci_record_file "$name")
  if [ -n "$file" ] && ci_read_record "$file" "$shards"; then
    mapfile -t ci_order_shards < <(for ((i = 0; i < shards; i++)); do echo "${ci_last[i]} $i"; done |
      sort -n -k1,1 -k2,2 | cut -d' ' -f2)
    return
  fi
  stride=$(((shards * 382 + 500) / 1000))
  while :; do
    [ "$stride" -ge 1 ] || stride=1
    a=$stride b=$shards
    while [ "$b" != 0 ]; do t=$((a % b)) a=$b b=$t; done
    [ "$a" = 1 ] && break
    stride=$((stride + 1))
  done
  local first=$(((stride * (rotation / 2) + rotation % 2 * (shards / 2)) % shards))
  for ((i = 0; i < shards; i++)); do ci_order_shards+=($(((first + i) % shards))); done
}

# ci_read_record FILE SHARDS: the set's turns so far (ci_turns) and the turn each
# shard last ran in (ci_last, -1: never); status 1 where FILE holds no record of
# that many shards.
ci_read_record() {
  local file=$1 shards=$2 n
  ci_turns=0 ci_last=()
  [ -f "$file" ] || return 1
  { read -r n ci_turns && mapfile -t ci_last; } <"$file" || return 1
  [ "$n" = "$shards" ] && [ "${#ci_last[@]}" = "$shards" ] && [[ $ci_turns =~ ^[0-9]+$ ]] || return 1
  local v
  for v in "${ci_last[@]}"; do [[ $v =~ ^-?[0-9]+$ ]] || return 1; done
}

# ci_record_shards NAME SHARDS RAN...: records that set NAME ran these shards this turn.
ci_record_shards() {
  local name=$1 shards=$2 file i
  shift 2
  file=$(ci_record_file "$name")
  [ -n "$file" ] || return 0
  if ! ci_read_record "$file" "$shards"; then
    ci_turns=0 ci_last=()
    for ((i = 0; i < shards; i++)); do ci_last[i]=-1; done
  fi
  ci_turns=$((ci_turns + 1))
  for i in "$@"; do ci_last[i]=$ci_turns; done
  { echo "$shards $ci_turns" && printf '%s\n' "${ci_last[@]}"; } >"$file.new" && mv "$file.new" "$file" || true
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
# counted as not run. The shards are tried in ci_order's order (ROTATION: the
# commit's, ci_rotation), and those run go to the record. Status 1 when a test
# failed; each failed test is named with its shard.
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
  local begun rc failed=0 cut=0 s took need regex failed_log
  local -a done_shards=() skipped=()
  failed_log=$(ci_failed_log "$dir")
  ci_order "$name" "$shards" "$rotation"
  begun=$(ci_now)
  for i in "${ci_order_shards[@]}"; do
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
    [ ! -e "$failed_log" ] || rm -f "$failed_log"
    ci_run_tests "$dir" "$labels" "$regex" "$jobs" "$limit" || rc=$?
    took=$(($(ci_now) - s))
    if [ "$rc" = 124 ] && [ "$limit" != whole ]; then
      echo "-- $name: shard $((i + 1)) stopped at the end of its time ($took s)"
      skipped+=("$i")
      cut=1
      continue
    fi
    if [ "$rc" != 0 ]; then
      failed=1
      ci_note_failed "$dir" "$name, shard $((i + 1)) of $shards"
    fi
    done_shards+=("$i")
    own_ms=$((own_ms + took * 1000)) own_base=$((own_base + base[i]))
    ratio=$((own_ms * 1000 / (own_base + 1)))
    [ "$ratio" -lt 1 ] && ratio=1
    [ "$ratio" -gt "$ci_ratio_seen" ] && ci_ratio_seen=$ratio
  done
  ci_record_shards "$name" "$shards" "${done_shards[@]}"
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
  for i in $(printf '%s\n' $skipped | sort -n); do
    numbers+=("$((i + 1))")
    for ((j = i; j < n; j += shards)); do
      printf '%s\n' "${names[j]}" >>"$list"
      notrun_n=$((notrun_n + 1))
    done
  done
  ran+=("$name: $((n - notrun_n)) of $n tests ($count of $shards shards)")
  notrun+=("$name: $notrun_n tests, shards ${numbers[*]} of $shards (test i of 'ctest --test-dir $dir -N -L \"$labels\"' in shard i mod $shards), named in $list")
}
