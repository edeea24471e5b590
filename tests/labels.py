#!/usr/bin/env python3
"""Every test carries a label one of CI's steps selects by: a fitted run of
.ci/run picks the tests it runs under the sanitizers by label, so a test without
one (or with only a label no step selects) would never run there, unseen.

The labels CI selects by are read from .ci/scale.sh (ci_*_labels='REGEX'); the
tests, from ctest as it lists them in the build tree.

Usage: labels.py CTEST BUILD_DIR SCALE_SH
"""
import json
import pathlib
import re
import subprocess
import sys

SELECT = re.compile(r"^(ci_[a-z]+_labels)='([^']+)'", re.M)


def selected_by(scale_sh):
    found = {name: re.compile(regex) for name, regex in SELECT.findall(pathlib.Path(scale_sh).read_text())}
    # Those that choose what runs; the thread sanitizer's is a label beside another.
    wanted = ("ci_floor_labels", "ci_window_labels", "ci_tree_labels")
    missing = [name for name in wanted if name not in found]
    if missing:
        sys.exit(f"{scale_sh}: no {', '.join(missing)}='...' found")
    return {name: found[name] for name in wanted}


def tests_of(ctest, build):
    shown = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], check=True,
                           capture_output=True, text=True).stdout
    for test in json.loads(shown)["tests"]:
        labels = []
        for prop in test.get("properties", []):
            if prop["name"] == "LABELS":
                labels = prop["value"]
        yield test["name"], labels


def main():
    ctest, build, scale_sh = sys.argv[1:4]
    selects = selected_by(scale_sh)
    unlabelled, unselected, count = [], [], 0
    for name, labels in tests_of(ctest, build):
        count += 1
        if not labels:
            unlabelled.append(name)
        elif not any(regex.search(label) for regex in selects.values() for label in labels):
            unselected.append(f"{name} ({';'.join(labels)})")
    for name in unlabelled:
        print(f"no label: {name}")
    for name in unselected:
        print(f"no label CI selects ({', '.join(r.pattern for r in selects.values())}): {name}")
    if count == 0:
        sys.exit(f"ctest lists no test in {build}")
    if unlabelled or unselected:
        sys.exit(1)
    print(f"{count} tests, each with a label CI selects")


if __name__ == "__main__":
    main()
