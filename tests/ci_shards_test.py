#!/usr/bin/env python3
"""CI's scheduling (.ci/lib.sh) with a fake clock and fake tests: the shards run
while the next fits by what those before took, a shard cut at the end of the time
is told as not run, the rotation covers every shard within a few commits (also in
a clone of depth 1, also where one sanitizer runs per commit), and a step that
fails or ends past the budget fails the run, naming it and what it kept from running.
A gesture seed's fault in CI's extra seeds is named, and any other failure fails.

Usage: ci_shards_test.py SOURCE_DIR
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()

# The fake side: a clock in a file; tests listed in $work/tests as "NAME SECONDS"
# (what each takes under a sanitizer, run one after another); ci_cost what each
# took in the default build. A test named fail.* fails; every test run is logged.
PRELUDE = r"""
set -euo pipefail
work=$1
whole=0 budget=${BUDGET:-100000} spare=0 cores=2
. "$SOURCE/.ci/lib.sh"
clock=0
ci_now() { echo "$clock"; }
advance() { clock=$((clock + $1)); }
start=0
ci_list_tests() { cut -d' ' -f1 "$work/tests"; }
declare -A secs_of=()
ci_run_tests() {
  local regex=$3 seconds=$5 name total=0 rc=0 list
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
    echo "$name" >>"$work/ran"
    case $name in fail.*) rc=1 ;; esac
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
    ci_cost[t$i]=$3 secs_of[t$i]=$2
  done
}
"""


def bash(script, budget=None):
    with tempfile.TemporaryDirectory() as work:
        env = {"SOURCE": str(SOURCE), "PATH": "/usr/bin:/bin"}
        if budget is not None:
            env["BUDGET"] = str(budget)
        done = subprocess.run(["bash", "-c", PRELUDE + script, "bash", work], env=env, capture_output=True,
                              text=True, timeout=120)
        ran = pathlib.Path(work, "ran")
        notrun = pathlib.Path(work, "not-run.txt")
        return (done.returncode, done.stdout + done.stderr, ran.read_text().split() if ran.exists() else [],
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


class Rotation(unittest.TestCase):
    def shards_run(self, rotations, seconds, one_set_per_commit=False):
        """The shards (0-19) of a 40-test set (2 s a shard) each rotation runs."""
        script = """
tests 40 1 1000
for r in %s; do
  ran=() notrun=() ci_ratio_seen=500
  clock=0; : >"$work/ran"
  ci_turns "$r"
  if [ %d = 1 ]; then
    [ "$turn_first" = 0 ] || { echo "run $r:"; continue; }
    rot=$turn_rotation
  else
    rot=$r
  fi
  ci_shards set "$work" '^x$' %d 4 "$rot" >/dev/null
  echo "run $r: $(sed 's/^t//' "$work/ran" | awk '{ printf "%%d ", $1 %% 20 }')"
done
""" % (" ".join(map(str, rotations)), 1 if one_set_per_commit else 0, seconds)
        rc, out, _, _ = bash(script)
        self.assertEqual(rc, 0, out)
        runs = {}
        for line in out.splitlines():
            if line.startswith("run "):
                head, _, shards = line.partition(":")
                runs[int(head.split()[1])] = set(map(int, shards.split()))
        return runs

    def test_successive_commits_run_successive_shards(self):
        # (shards that fit, commits within which every shard runs, whichever the first).
        for fit, within in [(7, 3), (4, 5)]:
            with self.subTest(fit=fit):
                runs = self.shards_run(range(530, 530 + within + 3), seconds=2 * fit + 1)
                for r, shards in runs.items():
                    self.assertEqual(len(shards), fit, (r, shards))
                for first in range(530, 530 + 3):
                    covered = set().union(*(runs[r] for r in range(first, first + within)))
                    self.assertEqual(covered, set(range(20)), f"from commit {first}")

    def test_where_one_sanitizer_runs_per_commit_its_odd_shards_come_too(self):
        # One shard a turn, a turn every other commit: forty commits run all twenty.
        runs = self.shards_run(range(800, 840), seconds=3, one_set_per_commit=True)
        self.assertEqual(set().union(*runs.values()), set(range(20)))

    def test_a_clone_of_depth_one_moves_on_with_each_commit(self):
        with tempfile.TemporaryDirectory() as tmp:
            git = ["git", "-c", "user.name=ci", "-c", "user.email=ci@localhost", "-c", "init.defaultBranch=main"]
            origin = pathlib.Path(tmp, "origin")
            subprocess.run(git + ["init", "-q", str(origin)], check=True)
            rotations = []
            for i in range(3):
                pathlib.Path(origin, "f").write_text(str(i))
                subprocess.run(git + ["-C", str(origin), "add", "f"], check=True)
                subprocess.run(git + ["-C", str(origin), "commit", "-qm", f"c{i}"], check=True)
                for depth in (["--depth", "1"], []):
                    clone = pathlib.Path(tmp, f"clone{i}{len(depth)}")
                    subprocess.run(git + ["clone", "-q", *depth, f"file://{origin}", str(clone)], check=True)
                    out = subprocess.run(["bash", "-c", f'cd "{clone}"; . "$SOURCE/.ci/lib.sh"; ci_rotation'],
                                         env={"SOURCE": str(SOURCE), "PATH": "/usr/bin:/bin"},
                                         capture_output=True, text=True, check=True).stdout
                    rotations.append((bool(depth), int(out)))
            shallow = [r for d, r in rotations if d]
            full = [r for d, r in rotations if not d]
            self.assertEqual(full, [1, 2, 3])
            self.assertEqual(len(set(shallow)), 3, shallow)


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
                self.assertIn("# gestures seed 6940037\ndown 1 2 3\n", out)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
