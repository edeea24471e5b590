#!/usr/bin/env python3
"""CI's scheduling (.ci/lib.sh, .ci/scale.sh) with a fake clock and fake tests: the
shards run while the next fits by what those before took, a shard cut at the end of
the time is told as not run; the record runs the shards a machine ran least lately
first, so that through the real caller (ci_scaled) every shard of each set runs
within a bound of runs whatever time each has, and with no record the commit gives
the start (also in a clone of depth 1, also where one sanitizer runs per commit). A
step that fails or ends past the budget fails the run; the summary ends with what it
kept from running, the step named as itself (a configure too) and each failed test
with its shard. CI's extra gesture seeds keep to their slice, a seed's fault is named
and printed whole, and any other failure fails.

Usage: ci_shards_test.py SOURCE_DIR
"""
import concurrent.futures
import pathlib
import random
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()

# The fake side: a clock in a file (outside commands move it too); tests listed in
# $work/tests as "NAME SECONDS" (what each takes under a sanitizer, run one after
# another); ci_cost what each took in the default build. A test named fail.* fails,
# written to ctest's list of failed tests as ctest does; every test run is logged
# with its build folder. cmake does nothing (and fails with FAIL_CONFIGURE set).
PRELUDE = r"""
set -euo pipefail
work=$1
cd "$work"
whole=0 budget=${BUDGET:-100000} spare=0 cores=2
. "$SOURCE/.ci/lib.sh"
echo 0 >"$work/clock"
ci_now() {
  local now
  read -r now <"$work/clock"
  echo "$now"
}
advance() {
  local now
  read -r now <"$work/clock"
  echo $((now + $1)) >"$work/clock"
}
start=0
mkdir -p "$work/bin"
printf '#!/bin/sh\n[ -z "${FAIL_CONFIGURE:-}" ] || [ "$1" != --preset ] || exit 1\n' >"$work/bin/cmake"
chmod +x "$work/bin/cmake"
PATH=$work/bin:$PATH
ci_list_tests() { cut -d' ' -f1 "$work/tests"; }
declare -A secs_of=()
ci_run_tests() {
  local dir=$1 regex=$3 seconds=$5 name total=0 rc=0 list
  local -a picked
  list=${regex#^(}
  list=${list%)\$}
  IFS='|' read -ra picked <<<"${list//\\/}"
  for name in "${picked[@]}"; do
    if [ "$seconds" != whole ] && [ $((total + secs_of[$name])) -gt "$seconds" ]; then
      advance $((seconds - total))
      return 124
    fi
    total=$((total + secs_of[$name]))
    echo "$dir $name" >>"$work/ran"
    case $name in fail.*)
      rc=8
      mkdir -p "$dir/Testing/Temporary"
      echo "7:$name" >>"$(ci_failed_log "$dir")"
      ;;
    esac
  done
  advance "$total"
  return "$rc"
}
# tests N SANITIZED DEFAULT-MS: N tests t0.. of those times.
tests() {
  local i
  : >"$work/tests"
  for ((i = 0; i < $1; i++)); do
    echo "t$i $2" >>"$work/tests"
    ci_cost[t$i]=$2 secs_of[t$i]=$2
  done
}
"""


def bash(script, budget=None, record=True, env=None):
    """Runs `script` after PRELUDE: its status, output, the tests run (build folders left out) and those
    named not run. With `record`, the shards' record is kept in the work folder, else nowhere."""
    with tempfile.TemporaryDirectory() as work:
        env = {"SOURCE": str(SOURCE), "PATH": "/usr/bin:/bin", "VC_CI_RECORD": f"{work}/record" if record else "",
               **(env or {})}
        if budget is not None:
            env["BUDGET"] = str(budget)
        done = subprocess.run(["bash", "-c", PRELUDE + script, "bash", work], env=env, capture_output=True,
                              text=True, timeout=300)
        ran = pathlib.Path(work, "ran")
        notrun = pathlib.Path(work, "not-run.txt")
        return (done.returncode, done.stdout + done.stderr, ran.read_text().split()[1::2] if ran.exists() else [],
                notrun.read_text().split() if notrun.exists() else [])


class Shards(unittest.TestCase):
    def test_fit_by_what_the_shards_before_took(self):
        # (ratio seen before, sanitized s per test, seconds, least and most shards of 20 run).
        # Each shard is 5 tests of 1 s in the default build.
        cases = [
            # The sanitizers cost 1x; the first guess (twice the 2x seen) says 12 s a shard.
            # Decided from what the shards took (5 s), nine fit (the tenth only with no room).
            (1000, 1, 50, 9, 9),
            # They cost 3x, more than the 1x seen: six shards of 15 s fit in 100 s, not more.
            (500, 3, 100, 6, 6),
            # Slower than any guess: the first shard alone.
            (1000, 20, 100, 1, 1),
        ]
        for seen, secs, seconds, least, most in cases:
            with self.subTest(seen=seen, secs=secs, seconds=seconds):
                rc, out, ran, notrun = bash(f"""
tests 100 {secs} 1000
ci_ratio_seen={seen}
ci_shards set "$work" '^x$' {seconds} 4 0 || exit 7
echo "took $(ci_now)"
""")
                self.assertEqual(rc, 0, out)
                took = int(out.split("took ")[-1])
                self.assertLessEqual(took, seconds, out)
                self.assertEqual(len(ran) % 5, 0, out)
                self.assertTrue(least <= len(ran) // 5 <= most, out)
                self.assertEqual(sorted(ran + notrun), sorted(f"t{i}" for i in range(100)))

    def test_a_shard_cut_at_the_end_is_not_run_and_not_failed(self):
        # One test far slower than its default time said: its shard is stopped at the end.
        rc, out, ran, notrun = bash("""
tests 40 1 1000
secs_of[t5]=500
ci_ratio_seen=500
ci_shards set "$work" '^x$' 60 4 0 || exit 7
echo "took $(ci_now)"
printf '%s\\n' "${notrun[@]}"
""")
        self.assertEqual(rc, 0, out)
        self.assertEqual(int(out.split("took ")[1].split()[0]), 60, out)
        self.assertIn("t5", notrun)
        self.assertIn("t25", notrun)  # its shard-mate (shard 6 of 20)
        self.assertIn("not-run.txt", out)
        self.assertEqual(sorted(ran + notrun), sorted(f"t{i}" for i in range(40)))

    def test_a_failed_test_fails_the_set_and_the_other_shards_still_run(self):
        rc, out, ran, _ = bash("""
tests 40 1 1000
sed -i 's/^t3 /fail.t3 /' "$work/tests"
secs_of[fail.t3]=1
ci_ratio_seen=500
ci_shards set "$work" '^x$' whole 4 0 && exit 0 || exit 9
""")
        self.assertEqual(rc, 9, out)
        self.assertEqual(len(ran), 40, out)


def runs_of(out):
    """{run: shards} from "run R: SHARDS..." lines, or {(run, set): shards} from "run R SET: SHARDS..."."""
    runs = {}
    for line in out.splitlines():
        if line.startswith("run "):
            head, _, shards = line.partition(":")
            words = head.split()
            key = int(words[1]) if len(words) == 2 else (int(words[1]), words[2])
            runs[key] = set(map(int, shards.split()))
    return runs


# The real caller, ci_scaled, run after run: the floor, fuzz and the gesture seeds left out, the sets'
# builds instant, and each run with the seconds the list gives it for the two sets.
CALLER = r"""
tests %(n)d %(secs)d 1000
. "$SOURCE/.ci/scale.sh"
ci_floor() { floor_build_s=1 ci_ratio_seen=500; }
ci_fuzz() { :; }
ci_gestures() { :; }
mkdir -p build-sanitize build-tsan
r=%(first)d
for seconds in %(seconds)s; do
  ran=() notrun=() failed_tests=()
  echo 0 >"$work/clock"; : >"$work/ran"
  budget=$seconds
  ci_rotation() { echo "$r"; }
  ci_scaled >/dev/null || exit
  for dir in build-sanitize build-tsan; do
    echo "run $r $dir: $(grep "^$dir " "$work/ran" | cut -d' ' -f2 | sed 's/^t//' | tr '\n' ' ')"
  done
  r=$((r + 1))
done
"""


class Rotation(unittest.TestCase):
    def shards_run(self, rotations, seconds, one_set_per_commit=False, record=True):
        """The shards (0-19) of a 40-test set (2 s a shard) each rotation runs."""
        script = """
tests 40 1 1000
for r in %s; do
  ran=() notrun=() ci_ratio_seen=500
  echo 0 >"$work/clock"; : >"$work/ran"
  if [ %d = 1 ]; then
    ci_first_set "$r"
    [ "$turn_first" = 0 ] || { echo "run $r:"; continue; }
  fi
  ci_shards set "$work" '^x$' %d 4 "$r" >/dev/null
  echo "run $r: $(cut -d' ' -f2 "$work/ran" | sed 's/^t//' | awk '{ printf "%%d ", $1 %% 20 }')"
done
""" % (" ".join(map(str, rotations)), 1 if one_set_per_commit else 0, seconds)
        rc, out, _, _ = bash(script, record=record)
        self.assertEqual(rc, 0, out)
        return runs_of(out)

    def test_successive_commits_run_successive_shards(self):
        # (shards that fit, commits within which every shard runs, whichever the first).
        cases = [(7, 3), (4, 5)]
        with concurrent.futures.ThreadPoolExecutor(len(cases)) as pool:
            played = list(pool.map(lambda c: self.shards_run(range(530, 530 + c[1] + 3), seconds=2 * c[0] + 1), cases))
        for (fit, within), runs in zip(cases, played):
            with self.subTest(fit=fit):
                for r, shards in runs.items():
                    self.assertEqual(len(shards), fit, (r, shards))
                for first in range(530, 530 + 3):
                    covered = set().union(*(runs[r] for r in range(first, first + within)))
                    self.assertEqual(covered, set(range(20)), f"from commit {first}")

    def test_where_one_sanitizer_runs_per_commit_its_odd_shards_come_too(self):
        # One shard a turn, a turn every other commit: forty commits run all twenty, with a record or none.
        records = (True, False)
        with concurrent.futures.ThreadPoolExecutor(len(records)) as pool:
            played = list(pool.map(lambda record: self.shards_run(range(800, 840), seconds=3, one_set_per_commit=True,
                                                                  record=record), records))
        for record, runs in zip(records, played):
            with self.subTest(record=record):
                self.assertEqual(set().union(*runs.values()), set(range(20)))

    def test_through_its_caller_every_shard_runs_within_a_bound_whatever_the_time(self):
        # (tests, a shard's each, its seconds under the sanitizers, least and most seconds a run has for
        # the two sets, the record kept, runs within which every shard of each set runs). A set goes first
        # every other run. The record runs the least lately run shards first: with k shards a turn at least,
        # every shard of n runs within 2 x ceil(n / k) runs; with none, within 2 x n.
        cases = [
            (10, 1, 8, 9, True, 4),  # the time 10 % different from run to run: 7 or 8 shards a turn
            (10, 3, 10, 30, True, 8),  # three times slower than the first guess: 3 shards a turn at least
            (4, 1, 2, 6, False, 8),  # no record, one shard a turn at least
        ]

        def play(case):
            n, secs, least, most, record, within = case
            draw = random.Random(f"{secs} {least} {most}")
            seconds = [draw.randint(least, most) for _ in range(within + 2)]
            return seconds, bash(CALLER % {"n": n, "secs": secs, "first": 530, "seconds": " ".join(map(str, seconds))},
                                 record=record, env={"VC_CI_SEEDS_SECONDS": "0"})

        with concurrent.futures.ThreadPoolExecutor(len(cases)) as pool:
            played = list(pool.map(play, cases))
        for (n, secs, least, most, record, within), (seconds, (rc, out, _, _)) in zip(cases, played):
            with self.subTest(n=n, secs=secs, least=least, most=most, record=record):
                self.assertEqual(rc, 0, out)
                runs = runs_of(out)
                for name in ("build-sanitize", "build-tsan"):
                    for first in range(530, 530 + 3):
                        covered = set().union(*(runs[r, name] for r in range(first, first + within)))
                        self.assertEqual(covered, set(range(n)), f"{name}, from run {first}: {seconds}")

    def test_a_clone_of_depth_one_moves_on_with_each_commit(self):
        with tempfile.TemporaryDirectory() as tmp:
            git = ["git", "-c", "user.name=ci", "-c", "user.email=ci@localhost", "-c", "init.defaultBranch=main"]
            origin = pathlib.Path(tmp, "origin")
            subprocess.run(git + ["init", "-q", str(origin)], check=True)
            rotations = []

            def run(*args):
                subprocess.run(git + ["-C", str(origin), *args], check=True)

            def commit(i):
                pathlib.Path(origin, "f").write_text(str(i))
                run("add", "f")
                run("commit", "-qm", f"c{i}")

            def clone(i):
                for depth in (["--depth", "1"], []):
                    clone = pathlib.Path(tmp, f"clone{i}{len(depth)}")
                    subprocess.run(git + ["clone", "-q", *depth, f"file://{origin}", str(clone)], check=True)
                    out = subprocess.run(["bash", "-c", f'cd "{clone}"; . "$SOURCE/.ci/lib.sh"; ci_rotation'],
                                         env={"SOURCE": str(SOURCE), "PATH": "/usr/bin:/bin"},
                                         capture_output=True, text=True, check=True).stdout
                    rotations.append((bool(depth), int(out)))

            for i in range(3):
                commit(i)
                clone(i)
            # A branch of two commits merged: one more on the first-parent line.
            run("checkout", "-qb", "side")
            commit(3)
            commit(4)
            run("checkout", "-q", "main")
            run("merge", "-q", "--no-ff", "-m", "merge", "side")
            clone(5)
            shallow = [r for d, r in rotations if d]
            full = [r for d, r in rotations if not d]
            self.assertEqual(full, [1, 2, 3, 4])
            self.assertEqual(len(set(shallow)), 4, shallow)


class Steps(unittest.TestCase):
    FAKE_RUN = """
trap summary EXIT
ci_plan one two three
takes() { advance "$1"; return "${2:-0}"; }
part one
step "step one" takes 30
ran+=("one")
part two
step "step two" takes %s
ran+=("two")
part three
step "step three" takes 1
"""

    def test_a_step_that_fails_or_ends_past_the_budget_fails_the_run_naming_it(self):
        for args, why in [("20 3", "step two: status 3"), ("80", "step two: past the budget of 100 s")]:
            with self.subTest(why=why):
                rc, out, _, _ = bash(self.FAKE_RUN % args, budget=100)
                self.assertNotEqual(rc, 0, out)
                self.assertIn(f"FAILED:  {why}", out)
                self.assertIn("kept from running: three", out)
                self.assertNotIn("kept from running: two", out)
                self.assertIn("ran:     one", out)
                self.assertNotIn("ran:     two", out)

    def test_a_run_within_its_budget_passes(self):
        rc, out, _, _ = bash(self.FAKE_RUN % "20", budget=100)
        self.assertEqual(rc, 0, out)
        self.assertNotIn("FAILED", out)

    FAILING = """
trap summary EXIT
ci_plan one two three
mkdir -p build/Testing/Temporary
echo 1:Old.Test >"$(ci_failed_log build)"
ctest_fails() { printf '3:Foo.Bar\\n9:Foo.Baz\\n' >"$(ci_failed_log build)"; return 8; }
part one
step "step one" true
part two
%s
part three
step "step three" true
"""

    def test_the_summary_ends_with_what_failed_named_as_itself(self):
        # (what fails in part two, the summary's last lines after "kept from running: three").
        cases = [
            ("false", ["FAILED:  two: status 1"]),  # between steps: its part, not the step before
            ('step "two: configure" ci_configure default', ["FAILED:  two: configure: status 1"]),
            ('tests_in=build step "step two" ctest_fails',
             ["FAILED:  step two: status 8", "failed:  Foo.Bar", "failed:  Foo.Baz"]),
            ('tests_in=build step "step two" false', ["FAILED:  step two: status 1"]),  # not the last run's
        ]
        for command, last in cases:
            with self.subTest(command):
                rc, out, _, _ = bash(self.FAILING % command, env={"FAIL_CONFIGURE": "1"})
                self.assertNotEqual(rc, 0, out)
                tail = [line.strip() for line in out.strip().splitlines()[-len(last) - 1:]]
                self.assertEqual(tail, ["kept from running: three"] + last, out)

    def test_a_failed_test_under_the_sanitizers_is_named_with_its_shard_last(self):
        rc, out, _, _ = bash("""
tests 40 1 1000
sed -i 's/^t3 /fail.t3 /' "$work/tests"
secs_of[fail.t3]=1 ci_cost[fail.t3]=1
. "$SOURCE/.ci/scale.sh"
ci_floor() { floor_build_s=1 ci_ratio_seen=500; }
ci_fuzz() { :; }
ci_gestures() { :; }
ci_rotation() { echo 0; }
mkdir -p build-sanitize build-tsan
trap summary EXIT
ci_plan "sanitizers: the window's tests" "thread sanitizer" "gesture seeds"
ci_scaled
""", budget=1000, env={"VC_CI_SEEDS_SECONDS": "0"})
        self.assertNotEqual(rc, 0, out)
        self.assertEqual([line.strip() for line in out.strip().splitlines()[-4:]],
                         ["kept from running: thread sanitizer", "kept from running: gesture seeds",
                          "FAILED:  sanitizers: the window's tests: shards: status 1",
                          "failed:  fail.t3 (sanitizers, the window's tests, shard 4 of 20)"], out)


class GestureFindings(unittest.TestCase):
    """What CI's extra gesture seeds found is named, not a failure; any other failure fails."""
    LOG = """\
1/3 Test #830: Gestures.Skipped ..................***Skipped   0.11 sec
2/3 Test #827: Gestures.LinuxTouchLaptop .........***Failed  615.36 sec
Running main() from gtest_main.cc
seed 6940037 at linux 1366x768 fails; its script:
# gestures seed 6940037
down 1 2 3
# not at rest a second after a gesture

3/3 Test #828: Gestures.LinuxTouchWide ...........%s
Running main() from gtest_main.cc

The following tests did not run:
\t830 - Gestures.Skipped (Skipped)

The following tests FAILED:
\t827 - Gestures.LinuxTouchLaptop (Failed)
%s
Errors while running CTest
"""

    def test_only_failures_on_a_seed_are_findings(self):
        passed = ("   Passed  634.11 sec", "")
        for wide, fails in [(passed, True), (("***Failed  9.0 sec", "\t828 - Gestures.LinuxTouchWide (Failed)"), False),
                            (("***Exception: SegFault  9.0 sec", "\t828 - Gestures.LinuxTouchWide (SEGFAULT)"), False),
                            (("***Timeout 900.0 sec", "\t828 - Gestures.LinuxTouchWide (Timeout)"), False)]:
            with self.subTest(wide=wide[0]):
                log = self.LOG % wide
                rc, out, _, _ = bash(f"""
. "$SOURCE/.ci/scale.sh"
findings_dir=$work/findings
cat >"$work/log" <<'LOG'
{log}LOG
rc=0
gesture_findings "$work/log" || rc=$?
printf 'found: %s\n' "${{found[@]}}"
cat "$work/findings/seed-6940037-linux-1366x768.txt"
exit $rc
""")
                self.assertEqual(rc == 0, fails, out)
                self.assertIn("found: gesture seed 6940037 at linux 1366x768: not at rest a second after a gesture (",
                              out)
                # Printed whole in the log, and kept.
                self.assertIn("its script, which build/tools/drive/drive FILE replays:\n# gestures seed 6940037\n"
                              "down 1 2 3\n# not at rest a second after a gesture\n== (end of the script", out)
                self.assertIn("# gestures seed 6940037\ndown 1 2 3\n", out.split("== (end of the script")[-1])

    # ctest as each batch of gesture seeds sees it: six cases, 20 s a seed, seed 1000003 failing.
    FAKE_CTEST = r"""#!/bin/bash
case " $* " in *" -N "*) echo "Total Tests: 6"; exit 0 ;; esac
first=${VC_GESTURE_SEEDS%:*} count=${VC_GESTURE_SEEDS#*:}
read -r now <"$work/clock"
echo $((now + count * 20)) >"$work/clock"
echo "$first $count" >>"$work/batches"
[ "$first" -le 1000003 ] && [ $((first + count)) -gt 1000003 ] || exit 0
printf '1/6 Test #827: Gestures.LinuxTouchLaptop ...***Failed  9.0 sec
'
printf 'seed 1000003 at linux 1366x768 fails; its script:
# gestures seed 1000003
down 1 2 3
'
printf '# a gesture meant for nothing changed [screens 2 -> screens 1]

'
printf 'The following tests FAILED:
	827 - Gestures.LinuxTouchLaptop (Failed)
Errors while running CTest
'
exit 8
"""

    def test_the_seeds_end_within_their_slice_and_print_what_they_find_whole(self):
        rc, out, _, _ = bash(f"""
. "$SOURCE/.ci/scale.sh"
cat >"$work/bin/ctest" <<'FAKE'
{self.FAKE_CTEST}FAKE
chmod +x "$work/bin/ctest"
export work
mkdir -p build
ctest_jobs=4
ci_gestures 0
echo "took $(elapsed) of $gesture_seconds"
printf 'found: %s\n' "${{found[@]}}"
printf 'ran: %s\n' "${{ran[@]}}"
""", budget=5400)
        self.assertEqual(rc, 0, out)
        took, slice_ = map(int, out.split("took ")[1].split()[::2][:2])
        self.assertLessEqual(took, slice_, out)
        self.assertGreater(took, slice_ / 2, out)  # the slice is used, not left
        self.assertIn("== found: gesture seed 1000003 at linux 1366x768: a gesture meant for nothing changed "
                      "[screens 2 -> screens 1]; its script, which build/tools/drive/drive FILE replays:\n"
                      "# gestures seed 1000003\ndown 1 2 3\n", out)
        self.assertIn("found: gesture seed 1000003 at linux 1366x768", out)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
