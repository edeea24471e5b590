#!/usr/bin/env python3
"""Every test file that runs threads is listed under THREADS (tests/CMakeLists.txt),
whose tests the thread sanitizer's preset runs.

A test file runs threads when it, or a header of the tests' own that it includes,
starts one (a fake server's, a FUSE server's), or when it includes the header of
an application unit that does (file work, the settings store, HTTP, pictures:
a unit whose files start a thread or hold Qt's network access, which runs one,
or that includes such a unit's header).

Usage: threads_label.py SOURCE_DIR --threads FILE... --others FILE...
(test files relative to SOURCE_DIR/tests)
"""
import argparse
import pathlib
import re
import sys

STARTS = re.compile(r"\bstd::(thread|jthread|async)\b|\bQThread\b(?!::)|\bQThreadPool\b|\bQtConcurrent\b"
                    r"|\bQNetworkAccessManager\b")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


def read(path):
    return path.read_text(encoding="utf-8", errors="replace") if path.is_file() else ""


def threaded_units(app):
    """The src/app headers ("app/X.h") whose unit runs threads, each with why."""
    why = {}
    for header in app.glob("*.h"):
        unit = read(header) + read(header.with_suffix(".cpp"))
        if STARTS.search(unit):
            why[f"app/{header.name}"] = f"app/{header.name}"
    grown = True
    while grown:  # a header that includes a threaded one is threaded too
        grown = False
        for header in app.glob("*.h"):
            name = f"app/{header.name}"
            if name in why:
                continue
            for inc in INCLUDE.findall(read(header)):
                if inc in why:
                    why[name] = f"{name} through {why[inc]}"
                    grown = True
                    break
    return why


def runs_threads(test, tests, units):
    text = read(test)
    if STARTS.search(text):
        return "starts one itself"
    for inc in INCLUDE.findall(text):
        if inc in units:
            return f"includes {units[inc]}"
        for helper in (test.parent / inc, tests / inc):
            if helper.suffix == ".h" and STARTS.search(read(helper)):
                return f"includes {helper.relative_to(tests)}, which starts one"
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root", type=pathlib.Path)
    ap.add_argument("--threads", nargs="*", default=[])
    ap.add_argument("--others", nargs="*", default=[])
    args = ap.parse_args()
    tests = args.root / "tests"
    units = threaded_units(args.root / "src" / "app")
    faults = 0
    for name in args.others:
        why = runs_threads(tests / name, tests, units)
        if why:
            print(f"tests/{name} runs threads ({why}): list it under THREADS in tests/CMakeLists.txt")
            faults += 1
    print(f"{len(args.threads)} test files under THREADS; {faults} more run threads")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
