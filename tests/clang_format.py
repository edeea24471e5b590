#!/usr/bin/env python3
"""Every C++ file is as .clang-format lays it out (hand-laid tables excepted, between
"// clang-format off" and "// clang-format on").

The files: every .cpp and .h under src, tests, tools, bench and fuzz.
Usage: clang_format.py CLANG_FORMAT SOURCE_DIR
"""
import pathlib
import subprocess
import sys

DIRS = ("src", "tests", "tools", "bench", "fuzz")


def main():
    clang_format, source = sys.argv[1], pathlib.Path(sys.argv[2])
    files = sorted(str(p.relative_to(source)) for d in DIRS for p in (source / d).rglob("*")
                   if p.suffix in (".cpp", ".h") and p.is_file())
    if not files:
        print(f"no C++ files under {source}")
        return 1
    run = subprocess.run([clang_format, "--dry-run", "--Werror", *files], cwd=source,
                         capture_output=True, text=True, errors="replace")
    if run.returncode == 0:
        print(f"{len(files)} files as .clang-format lays them out")
        return 0
    # One line per place: "FILE:LINE:COL: error: code should be clang-formatted".
    places = [line for line in run.stderr.splitlines() if ": error: " in line or ": warning: " in line]
    unformatted = sorted({line.split(":", 1)[0] for line in places})
    print(run.stderr[:20000])
    print(f"{len(unformatted)} of {len(files)} files are not as .clang-format lays them out "
          f"(clang-format -i FILE):")
    for f in unformatted:
        print("  " + f)
    return 1


if __name__ == "__main__":
    sys.exit(main())
