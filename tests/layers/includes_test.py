#!/usr/bin/env python3
"""includes.py finds a header of a layer a unit may not include, whichever way
the unit reaches it and whatever the order the units open it in: a throwaway
tree with calc, view, files and app layers, their include roots as
vc_include_root makes them and their link lines as CMake writes them, and a
file for each way round the roots (a link, a macro, a comment or a line break in
the directive, a digraph, #include_next, a .inc file, "..", a header a guard
skips, a header no unit reads, an outside library's header in /usr/include, a
link to a later layer, a line directive, one in a header of a layer's build
folder, a folder with no row) beside files that
keep to the table. What CMake writes of the targets is read as the check reads
it: a throwaway project links, hands on and compiles in what its layers may not
use. probe.py compiles with a unit's own flags.

Usage: includes_test.py COMPILER CMAKE
"""
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

import includes

HERE = pathlib.Path(__file__).parent
COMPILER = "c++"
CMAKE = "cmake"
COLORS = "calc/../view/colors.h"

FILES = {
    "src/calc/format.h": "#pragma once\ninline int format() { return 1; }\n",
    "src/view/colors.h": "#pragma once\n#include <string>\ninline std::string colors() { return {}; }\n",
    "src/app/window.h": '#pragma once\n#include "view/colors.h"\n#include <unistd.h>\n',
    "src/files/calls.h": '#pragma once\n#include "calc/format.h"\n#include <sys/stat.h>\n#include <stddef.h>\n',
    # Units that keep to the table: no fault of theirs may be told.
    "src/calc/kept.cpp": '#include "calc/format.h"\n#include <vector>\n',
    "src/view/kept.cpp": '#include "calc/format.h"\n#include "view/colors.h"\n',
    "src/app/kept.cpp": '#include "app/window.h"\n#include "calc/format.h"\n#include <unistd.h>\n',
    "src/files/kept.cpp": '#include "files/calls.h"\n#include <linux/limits.h>\n',
    "tests/kept_test.cpp": '#include "app/window.h"\n#include <gtest/gtest.h>\n',
}
# What each library links (its folder, its link libraries), as CMake writes it.
LINKED = {
    "calc": ("src/calc", ""),
    "view": ("src/view", "calc;nlohmann_json::nlohmann_json"),
    "vcfiles": ("src/files", "calc"),
    "vcapp": ("src/app", "view;vcfiles;Qt6::Core;$<LINK_ONLY:Qt6::Qml>"),
    "test_app": ("tests", "vcapp;GTest::gtest"),
}
# A library's include root: the layers it may include, each a link to its folder (vc_include_root).
ROOTS = {"calc": ["calc"], "view": ["calc", "view"], "files": ["calc", "files"],
         "app": ["calc", "view", "files", "app"]}
# An outside library's header this machine has in /usr/include: the first installed.
# (libcrypt-dev comes with the C library's headers, though it is not theirs.)
OUTSIDE = next(((h, p) for h, p in [("sqlite3.h", "libsqlite3-dev"), ("png.h", "libpng-dev"),
                                    ("crypt.h", "libcrypt-dev")] if os.path.isfile(f"/usr/include/{h}")))

# Each way round the include roots and the link lines: its files, where the fault is told, and why.
VIEW_FROM_CALC = "a header of the view layer, which the calc layer may not include"
SYSTEM = "the C library's, the kernel's and the compiler's headers (package libc6-dev) are not for the"
RENAMES = "a line directive: what follows it is named, and so judged, as the file it names"
STDIO = "/usr/include/stdio.h"
PROBES = [
    ("a linked file", {"src/calc/linked_file.cpp": '#include "calc/vcolors.h"\n'}, "src/calc/linked_file.cpp:1",
     VIEW_FROM_CALC),
    ("a linked folder", {"src/calc/linked_folder.cpp": '#include "calc/vw/colors.h"\n'},
     "src/calc/linked_folder.cpp:1", VIEW_FROM_CALC),
    ("a macro", {"src/calc/macro.cpp": f'#define COLORS "{COLORS}"\n#include COLORS\n'}, "src/calc/macro.cpp:2",
     VIEW_FROM_CALC),
    ("a comment", {"src/calc/comment.cpp": f'#include /* the colours */ "{COLORS}"\n'}, "src/calc/comment.cpp:1",
     VIEW_FROM_CALC),
    ("a line break", {"src/calc/line_break.cpp": f'#include \\\n  "{COLORS}"\n'}, "src/calc/line_break.cpp:1",
     VIEW_FROM_CALC),
    ("a digraph", {"src/calc/digraph.cpp": f'%:include "{COLORS}"\n'}, "src/calc/digraph.cpp:1", VIEW_FROM_CALC),
    ("#include_next", {"src/calc/next.cpp": f'#include_next "{COLORS}"\n'}, "src/calc/next.cpp:1", VIEW_FROM_CALC),
    ("a .inc file", {"src/calc/fields.cpp": '#include "calc/fields.inc"\n',
                     "src/calc/fields.inc": f"// the fields\n#include \"{COLORS}\"\n"}, "src/calc/fields.inc:2",
     VIEW_FROM_CALC),
    ("GoogleTest in app", {"src/app/tested.cpp": '#include "app/window.h"\n#include <gtest/gtest.h>\n'},
     "src/app/tested.cpp:2", "GoogleTest's headers (package libgtest-dev) are not for the app layer"),
    ('".." from calc', {"src/calc/climb.cpp": '#include "../view/colors.h"\n'}, "src/calc/climb.cpp:1",
     "climbs with '..'"),
    ('".." from a test', {"tests/climb_test.cpp": '#include "../src/app/window.h"\n'}, "tests/climb_test.cpp:1",
     "climbs with '..'"),
    ("a unit the compiler cannot read", {"src/calc/unread.cpp": '#include "view/colors.h"\n'}, "src/calc/unread.cpp",
     "the compiler could not read it"),
    # Read only by a later layer's unit, after what it includes: its guard skips the include there.
    ("a view header's system header, read second", {
        "src/view/posix.h": "#pragma once\n#include <unistd.h>\n",
        "src/app/uses_posix.cpp": '#include <unistd.h>\n#include "view/posix.h"\n'},
     "src/view/posix.h:2", f"{SYSTEM} view layer"),
    ("a calc header's view header, read second", {
        "src/calc/bad.h": '#pragma once\n#include "view/colors.h"\n',
        "src/view/uses_bad.cpp": '#include "view/colors.h"\n#include "calc/bad.h"\n'},
     "src/calc/bad.h:2", VIEW_FROM_CALC),
    ("a calc header on its own", {"src/calc/bad.h": '#pragma once\n#include "view/colors.h"\n'}, "src/calc/bad.h",
     "does not preprocess on its own with the calc layer's flags (those of src/calc/kept.cpp): "),
    ("a system header a standard header opened first", {"src/view/threads.cpp": "#include <thread>\n#include <unistd.h>\n"},
     "src/view/threads.cpp:2", f"{SYSTEM} view layer"),
    ("a header no unit reads", {"src/calc/alone.h": "#pragma once\n#include <unistd.h>\n"}, "src/calc/alone.h:2",
     f"{SYSTEM} calc layer"),
    ("an outside library's header in app", {"src/app/store.cpp": f"#include <{OUTSIDE[0]}>\n"}, "src/app/store.cpp:1",
     f"an outside library's headers (package {OUTSIDE[1]}) are not for the app layer"),
    ("an outside library's header in files", {"src/files/store.h": f"#pragma once\n#include <{OUTSIDE[0]}>\n"},
     "src/files/store.h:2", f"an outside library's headers (package {OUTSIDE[1]}) are not for the files layer"),
    # Each names what follows it as a header of the system's, which the check would not judge.
    ("#line in a unit", {"src/calc/renamed.cpp": f'#line 1 "{STDIO}"\n#include <unistd.h>\n'},
     "src/calc/renamed.cpp:1", RENAMES),
    ("#line in a header", {"src/calc/renamed.h": f'#pragma once\n#line 1 "{STDIO}"\n#include <unistd.h>\n',
                           "src/calc/reads_renamed.cpp": '#include "calc/renamed.h"\n'}, "src/calc/renamed.h:2",
     RENAMES),
    ("a line marker", {"src/calc/marker.cpp": f'# 1 "{STDIO}" 1 3\n#include <unistd.h>\n'}, "src/calc/marker.cpp:1",
     RENAMES),
    # A header the build writes into a layer's folder of the build tree: judged as the layer's own, and
    # its line directives too, read from the preprocessor's markers (no text of the tree holds it).
    ("a generated header", {"build/src/calc/generated.h": "#pragma once\n#include <unistd.h>\n",
                            "src/calc/reads_generated.cpp": '#include "generated.h"\n'},
     "build/src/calc/generated.h:2", f"{SYSTEM} calc layer"),
    ("#line in a generated header", {
        "build/src/calc/written_renamed.h": f'#pragma once\n#line 1 "{STDIO}"\n#include <unistd.h>\n',
        "src/calc/reads_renamed_build.cpp": '#include "written_renamed.h"\n'}, "build/src/calc/written_renamed.h",
     RENAMES),
    ("a line marker in a generated header", {
        "build/src/calc/entered.h": f'#pragma once\n# 1 "{STDIO}" 1 3\n#include <unistd.h>\n',
        "src/calc/reads_entered.cpp": '#include "entered.h"\n'}, "build/src/calc/entered.h", RENAMES),
    ("a system header's line marker in a generated header", {
        "build/src/calc/system.h": f'#pragma once\n# 1 "{STDIO}" 3\n#include <unistd.h>\n',
        "src/calc/reads_system.cpp": '#include "system.h"\n'}, "build/src/calc/system.h", RENAMES),
    ("a generated header named as the compiler's own", {
        "build/src/calc/built_in.h": '#pragma once\n#line 1 "<built-in>"\n#include <unistd.h>\n',
        "src/calc/reads_built_in.cpp": '#include "built_in.h"\n'}, "build/src/calc/built_in.h", RENAMES),
    ("#line spelt otherwise", {"src/calc/spelt.cpp": f'/* */ %:\\\nline 1 "{STDIO}"\n#include <unistd.h>\n'},
     "src/calc/spelt.cpp:1", RENAMES),
    ("a folder of src/ with no row", {"src/extra/posix.cpp": "#include <unistd.h>\n"}, "src/extra",
     "no row of the layer table holds it"),
    ("a layer linking a later layer", {}, "src/calc/CMakeLists.txt",
     "calc links view: a library of the view layer, which the calc layer may not use"),
    ("a layer linking an outside library", {}, "src/files/CMakeLists.txt",
     "vcfiles links Qt6::Core: Qt's libraries are not for the files layer"),
]
SYMLINKS = {"src/calc/vcolors.h": "../view/colors.h", "src/calc/vw": "../view"}
PROBE_LINKED = {"calc": ("src/calc", "view"), "vcfiles": ("src/files", "calc;Qt6::Core")}


def library(layer):
    """The layer's library; a folder with no row makes one of its own name."""
    return next((row.library for row in includes.ROWS if row.layer == layer), layer)


def unit(root, name, layer, *more):
    """compile_commands.json's entry for `name`, a unit of `layer`'s library (app's for a test)."""
    target = library(layer) if name.startswith("src/") else "test_app"
    # Besides its include root, its folder of the build tree, where the build writes what it generates;
    # with debug information, as the build's (GCC then marks the working folder too).
    return {"directory": str(root / "build"), "file": str(root / name),
            "arguments": [COMPILER, f"-I{root}/build/include/{layer}", f"-I{root}/build/src/{layer}", *more,
                          "-std=c++20", "-g",
                          "-o", f"CMakeFiles/{target}.dir/{name}.o", "-c", str(root / name)]}


def make_tree(root, probes):
    files, linked = dict(FILES), dict(LINKED)
    if probes:
        for _, more, _, _ in PROBES:
            files.update(more)
        linked.update(PROBE_LINKED)
    for name, text in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)
    for layer in ROOTS:
        (root / "src" / layer / "CMakeLists.txt").write_text("")
    if probes:
        for name, target in SYMLINKS.items():
            os.symlink(target, root / name)
    for layer, layers in ROOTS.items():
        for other in layers:
            (root / "build/include" / layer).mkdir(parents=True, exist_ok=True)
            os.symlink(root / "src" / other, root / "build/include" / layer / other)
    units = [unit(root, name, "app" if name.startswith("tests/") else name.split("/")[1])
             for name in files if name.endswith(".cpp")]
    (root / "build/compile_commands.json").write_text(json.dumps(units))
    (root / "build/tests/layers").mkdir(parents=True)
    # What it links, what it hands on and its sources: as linked, and none.
    (root / "build/tests/layers/links.txt").write_text(
        "".join(f"{name}\t{folder}\t{links}\t{links}\t\n" for name, (folder, links) in linked.items()))


def run_check(root):
    run = subprocess.run([sys.executable, str(HERE / "includes.py"), "--jobs", "4", str(root), str(root / "build")],
                         capture_output=True, text=True)
    return run.returncode, run.stdout.splitlines()


class IncludesTest(unittest.TestCase):
    def test_every_way_round_the_include_roots_is_told(self):
        with tempfile.TemporaryDirectory(prefix="vc-layers-") as folder:
            root = pathlib.Path(folder)
            make_tree(root, probes=True)
            code, lines = run_check(root)
        self.assertEqual(code, 1)
        for name, _, where, why in PROBES:
            with self.subTest(name):
                told = [line for line in lines if line.startswith(where + ":") and why in line]
                self.assertTrue(told, f"{where}: {why}\n" + "\n".join(lines))
        for link, target in SYMLINKS.items():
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

    def test_a_library_built_without_its_link_line_is_told(self):
        # view's units are in the build; app's are not (a build without the application).
        for library, built in [("view", True), ("vcapp", False)]:
            with self.subTest(library), tempfile.TemporaryDirectory(prefix="vc-layers-") as folder:
                root = pathlib.Path(folder)
                make_tree(root, probes=False)
                written, commands = root / "build/tests/layers/links.txt", root / "build/compile_commands.json"
                written.write_text("".join(line for line in written.read_text().splitlines(True)
                                           if not line.startswith(library + "\t")))
                if not built:
                    commands.write_text(json.dumps([u for u in json.loads(commands.read_text())
                                                    if includes.library_of(u) != library]))
                code, lines = run_check(root)
                told = f"{written}: lists no library {library} (src/{'view' if built else 'app'})"
                self.assertEqual((code, told in lines), (1, True) if built else (0, False), "\n".join(lines))

    def test_a_probe_compiles_with_the_flags_of_a_unit_of_its_library(self):
        # A root among a unit's flags, whatever put it there (a compile option, say):
        # with view's, a calc unit finds view's header, and so does the probe.
        cases = [([], "view/colors.h"), (["view"], "")]  # not found: the compiler names it
        for inherited, said in cases:
            with self.subTest(inherited=inherited), tempfile.TemporaryDirectory(prefix="vc-layers-") as folder:
                root = pathlib.Path(folder)
                make_tree(root, probes=False)
                roots = [f"-I{root}/build/include/{layer}" for layer in inherited]
                (root / "build/compile_commands.json").write_text(
                    json.dumps([unit(root, "src/calc/kept.cpp", "calc", *roots)]))
                (root / "probe.cpp").write_text('#include "view/colors.h"\n')
                run = subprocess.run([sys.executable, str(HERE / "probe.py"), str(root / "build"), "calc",
                                      str(root / "probe.cpp")], capture_output=True, text=True)
                self.assertEqual(run.returncode != 0, bool(said), run.stdout + run.stderr)
                self.assertIn(said, run.stdout + run.stderr)


# A project of four layers' folders as CMake makes them, and what each way round the link check adds to it.
PROJECT = {
    "CMakeLists.txt": "cmake_minimum_required(VERSION 3.25)\nproject(layers LANGUAGES CXX)\n"
                      "set(CMAKE_EXPORT_COMPILE_COMMANDS ON)\ninclude({links})\n"
                      "foreach(folder calc gestures view files)\n  add_subdirectory(src/${{folder}})\nendforeach()\n",
    "src/calc/CMakeLists.txt": "add_library(calc STATIC format.cpp)\n",
    "src/gestures/CMakeLists.txt": "add_library(gestures STATIC gestures.cpp)\n",
    "src/view/CMakeLists.txt": "add_library(view STATIC colors.cpp)\ntarget_link_libraries(view PUBLIC calc gestures)\n",
    "src/files/CMakeLists.txt": "add_library(vcfiles STATIC calls.cpp)\ntarget_link_libraries(vcfiles PRIVATE calc)\n",
}
HOLES = [
    ("an INTERFACE link", {"src/calc/CMakeLists.txt": "target_link_libraries(calc INTERFACE view)\n"},
     "src/calc/CMakeLists.txt: calc hands on view: a library of the view layer, which the calc layer may not use"),
    ("another library's objects", {"src/gestures/CMakeLists.txt": "target_sources(gestures PRIVATE "
                                                                  "$<TARGET_OBJECTS:vcfiles>)\n"},
     "src/gestures/CMakeLists.txt: gestures compiles the objects build/src/files/CMakeFiles/vcfiles.dir/calls.cpp.o: "
     "a library of the files layer, which the gestures layer may not use"),
    ("another folder's unit", {"src/calc/CMakeLists.txt": "target_sources(calc PRIVATE ../view/colors.cpp)\n"},
     "src/calc/CMakeLists.txt: calc compiles src/view/colors.cpp: a library of the calc layer is made of the files "
     "of its folder"),
    ("a library in a folder with no row", {
        "CMakeLists.txt": "add_subdirectory(src/extra)\n",
        "src/extra/CMakeLists.txt": "add_library(extra STATIC x.cpp)\ntarget_link_libraries(extra view)\n",
        "src/extra/x.cpp": "int x() { return 1; }\n"},
     "src/extra: no row of the layer table holds it"),
]


def configure(root, holes):
    """The project with `holes`, configured as the build is; the check's status and lines."""
    files = dict(PROJECT)
    files["CMakeLists.txt"] = files["CMakeLists.txt"].format(links=HERE / "links.cmake")
    for folder in ("calc/format", "gestures/gestures", "view/colors", "files/calls"):
        files[f"src/{folder}.cpp"] = f"int {folder.split('/')[1]}() {{ return 1; }}\n"
    for _, more, _ in holes:
        for name, text in more.items():
            files[name] = files.get(name, "") + text
    files["CMakeLists.txt"] += "vc_write_links(${CMAKE_BINARY_DIR}/tests/layers/links.txt)\n"
    for name, text in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)
    run = subprocess.run([CMAKE, "-S", str(root), "-B", str(root / "build"), f"-DCMAKE_CXX_COMPILER={COMPILER}"],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError(run.stdout + run.stderr)
    return run_check(root)


class LinksTest(unittest.TestCase):
    def test_what_cmake_writes_of_a_library_is_read_whole(self):
        with tempfile.TemporaryDirectory(prefix="vc-links-") as folder:
            code, lines = configure(pathlib.Path(folder), HOLES)
        for name, _, told in HOLES:
            with self.subTest(name):
                self.assertTrue([line for line in lines if line.startswith(told)], told + "\n" + "\n".join(lines))
        self.assertEqual((code, len(lines)), (1, len(HOLES)), "\n".join(lines))

    def test_a_project_that_keeps_to_the_table_passes(self):
        with tempfile.TemporaryDirectory(prefix="vc-links-") as folder:
            self.assertEqual(configure(pathlib.Path(folder), []), (0, []))


if __name__ == "__main__":
    if len(sys.argv) > 2:
        CMAKE = sys.argv.pop(2)
    if len(sys.argv) > 1:
        COMPILER = sys.argv.pop(1)
    unittest.main()
