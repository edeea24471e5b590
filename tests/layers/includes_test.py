#!/usr/bin/env python3
"""includes.py finds a header of a layer a unit may not include, whichever way
the unit reaches it: a throwaway tree with calc, view and app layers, their
include roots as vc_include_root makes them, and a unit for each way round the
roots (a link, a macro, a comment or a line break in the directive, a digraph,
#include_next, a .inc file, "..") beside units that keep to the table.

Usage: includes_test.py COMPILER
"""
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("includes.py")
COMPILER = "c++"
COLORS = "calc/../view/colors.h"

FILES = {
    "src/calc/format.h": "#pragma once\ninline int format() { return 1; }\n",
    "src/view/colors.h": "#pragma once\n#include <string>\ninline std::string colors() { return {}; }\n",
    "src/app/window.h": '#pragma once\n#include "view/colors.h"\n#include <unistd.h>\n',
    # Units that keep to the table: no fault of theirs may be told.
    "src/calc/kept.cpp": '#include "calc/format.h"\n#include <vector>\n',
    "src/view/kept.cpp": '#include "calc/format.h"\n#include "view/colors.h"\n',
    "src/app/kept.cpp": '#include "app/window.h"\n#include "calc/format.h"\n#include <unistd.h>\n',
    "tests/kept_test.cpp": '#include "app/window.h"\n#include <gtest/gtest.h>\n',
}
# Each way round the include roots: the unit, what it holds, where the fault is told, and why.
VIEW_FROM_CALC = "a header of the view layer, which the calc layer may not include"
PROBES = [
    ("a linked file", "src/calc/linked_file.cpp", '#include "calc/vcolors.h"\n', "src/calc/linked_file.cpp:1",
     VIEW_FROM_CALC),
    ("a linked folder", "src/calc/linked_folder.cpp", '#include "calc/vw/colors.h"\n',
     "src/calc/linked_folder.cpp:1", VIEW_FROM_CALC),
    ("a macro", "src/calc/macro.cpp", f'#define COLORS "{COLORS}"\n#include COLORS\n', "src/calc/macro.cpp:2",
     VIEW_FROM_CALC),
    ("a comment", "src/calc/comment.cpp", f'#include /* the colours */ "{COLORS}"\n', "src/calc/comment.cpp:1",
     VIEW_FROM_CALC),
    ("a line break", "src/calc/line_break.cpp", f'#include \\\n  "{COLORS}"\n', "src/calc/line_break.cpp:2",
     VIEW_FROM_CALC),
    ("a digraph", "src/calc/digraph.cpp", f'%:include "{COLORS}"\n', "src/calc/digraph.cpp:1", VIEW_FROM_CALC),
    ("#include_next", "src/calc/next.cpp", f'#include_next "{COLORS}"\n', "src/calc/next.cpp:1", VIEW_FROM_CALC),
    ("a .inc file", "src/calc/fields.cpp", '#include "calc/fields.inc"\n', "src/calc/fields.inc:2", VIEW_FROM_CALC),
    ("GoogleTest in app", "src/app/tested.cpp", '#include "app/window.h"\n#include <gtest/gtest.h>\n',
     "src/app/tested.cpp:2", "GoogleTest's headers are not for the app layer"),
    ('".." from calc', "src/calc/climb.cpp", '#include "../view/colors.h"\n', "src/calc/climb.cpp:1",
     "climbs with '..'"),
    ('".." from a test', "tests/climb_test.cpp", '#include "../src/app/window.h"\n', "tests/climb_test.cpp:1",
     "climbs with '..'"),
    ("a unit the compiler cannot read", "src/calc/unread.cpp", '#include "view/colors.h"\n', "src/calc/unread.cpp",
     "the compiler could not read it"),
]
LINKS = {"src/calc/vcolors.h": "../view/colors.h", "src/calc/vw": "../view"}
EXTRA = {"src/calc/fields.inc": f"// the fields\n#include \"{COLORS}\"\n"}
# A library's include root: its layers, each a link to its folder (vc_include_root).
ROOTS = {"calc": ["calc"], "view": ["calc", "view"], "app": ["calc", "view", "app"]}


def make_tree(root, probes):
    files = dict(FILES)
    if probes:
        files.update({unit: text for _, unit, text, _, _ in PROBES})
        files.update(EXTRA)
    for name, text in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)
    if probes:
        for name, target in LINKS.items():
            os.symlink(target, root / name)
    for library, layers in ROOTS.items():
        for layer in layers:
            (root / "build/include" / library).mkdir(parents=True, exist_ok=True)
            os.symlink(root / "src" / layer, root / "build/include" / library / layer)
    units = []
    for name in files:
        if not name.endswith(".cpp"):
            continue
        library = "app" if name.startswith("tests/") else name.split("/")[1]
        units.append({"directory": str(root / "build"), "file": str(root / name),
                      "arguments": [COMPILER, f"-I{root}/build/include/{library}", "-std=c++20", "-o", name + ".o",
                                    "-c", str(root / name)]})
    (root / "build/compile_commands.json").write_text(json.dumps(units))


def run_check(root):
    run = subprocess.run([sys.executable, str(CHECK), "--jobs", "4", str(root), str(root / "build")],
                         capture_output=True, text=True)
    return run.returncode, run.stdout.splitlines()


class IncludesTest(unittest.TestCase):
    def test_every_way_round_the_include_roots_is_told(self):
        with tempfile.TemporaryDirectory(prefix="vc-layers-") as folder:
            root = pathlib.Path(folder)
            make_tree(root, probes=True)
            code, lines = run_check(root)
        self.assertEqual(code, 1)
        for name, _, _, where, why in PROBES:
            with self.subTest(name):
                told = [line for line in lines if line.startswith(where + ":") and why in line]
                self.assertTrue(told, f"{where}: {why}\n" + "\n".join(lines))
        for link, target in LINKS.items():
            with self.subTest(link):
                self.assertIn(f"{link}: a symbolic link (to {target})", "\n".join(lines))
        for kept in FILES:
            with self.subTest(kept):
                self.assertFalse([line for line in lines if line.startswith(kept + ":")], "\n".join(lines))

    def test_a_tree_that_keeps_to_the_table_passes(self):
        with tempfile.TemporaryDirectory(prefix="vc-layers-") as folder:
            root = pathlib.Path(folder)
            make_tree(root, probes=False)
            code, lines = run_check(root)
        self.assertEqual((code, lines), (0, []))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        COMPILER = sys.argv.pop(1)
    unittest.main()
