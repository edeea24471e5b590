#!/usr/bin/env python3
"""The layers as the compiler reads them.

Every translation unit of the build (compile_commands.json) is preprocessed with
its own flags, and so is every header of a layer's folder on its own (a one-line
unit that includes it, with the flags of a unit of its layer's library; the
headers are those in the folders when the check runs). The preprocessor prints
each include directive it runs (-dI), one whose header a guard or "#pragma once"
skips among them, and marks each header it opens. With each path made real
(every link followed):
- a file in a layer's folder opens only its own layer's headers, those of the
  layers its row of the README's layer table gives it, and the outside headers
  that row gives it, each named by the Debian package that holds it (dpkg). A
  header reached through a link, a macro, a comment or a line break in the
  directive, "%:include", "#include_next" or a ".inc" file is the header the
  compiler opened, and is checked as such; one a guard skips is found on the
  unit's include path as the compiler finds it.
- a header of a layer's folder preprocesses on its own with its layer's flags:
  what it includes is found there.
- no header of the tree is reached by a path that climbs with "..": the include
  roots say what a unit may reach, and ".." walks past them.
- nothing under src/ is a symbolic link: a linked file or folder would carry
  another layer's headers under this layer's name.
- no file of the tree holds a line directive ("#line", or a line marker
  '# 1 "file"'): what follows it would be named, and judged, as another file.
  Nor does any file the preprocessor reads, wherever it lies (a header the build
  generates): its own line markers show a file renamed where one names another
  file that no include directive opened.
- every folder of src/ has a row: a new folder is a layer, or part of one.
- each library and program made in a layer's folder links and hands on (its
  LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES, which CMake writes to
  BUILD_DIR/tests/layers/links.txt) only libraries of its own layer, of the
  layers its row gives it, and the outside libraries its row gives it; its
  sources (SOURCES) are files of its own folder, the objects of another
  library ($<TARGET_OBJECTS>) judged as a link to that library.
A source file no unit reads (the fuzz targets, built by a preset of their own)
is read as text for ".." and for line directives.

Usage: includes.py [--jobs N] SOURCE_DIR BUILD_DIR
"""
import argparse
import bisect
import collections
import concurrent.futures
import functools
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys

# The README's layer table: a folder, its layer, the library whose units' flags its
# headers are read with, the layers it may include besides its own, and the outside
# headers and libraries it may use. Files the build makes from a folder
# (build/src/app/...) belong to that folder's layer.
Row = collections.namedtuple("Row", "folder layer library layers outside")
ROWS = [
    Row("src/calc", "calc", "calc", (), ("std",)),
    Row("src/share", "share", "share", ("calc",), ("std", "json")),
    Row("src/gestures", "gestures", "gestures", (), ("std",)),
    Row("src/view", "view", "view", ("calc", "share", "gestures"), ("std", "json")),
    Row("src/files", "files", "vcfiles", ("calc", "share"), ("std", "system")),
    Row("src/app", "app", "vcapp", ("calc", "share", "gestures", "view", "files"), ("std", "json", "qt", "system")),
    # The tests' harness (view_testing), after view; the tests, not the application, link it.
    Row("src/testing", "testing", "view_testing", ("calc", "share", "gestures", "view"), ("std", "json")),
    # The driver (vcdrive), on the application.
    Row("tools/drive/lib", "drive", "vcdrive", ("calc", "share", "gestures", "view", "files", "app"),
        ("std", "json", "qt", "system")),
]
HEADERS = (".h", ".hpp", ".hh")
# An outside header's kind: the first pattern that matches the name of the Debian
# package that holds it. The C library's, the kernel's and the compiler's own
# (<unistd.h>, <linux/limits.h>, <stddef.h>) are "system"; any other package's
# header is "other", and so is one no package holds.
PACKAGES = [
    ("std", r"libstdc\+\+-\d+-dev"),
    ("system", r"libc6-dev|linux-libc-dev|libgcc-\d+-dev|libclang-common-\d+-dev"),
    ("json", r"nlohmann-json3-dev"),
    ("http", r"libcpp-httplib-dev"),
    ("zlib", r"zlib1g-dev"),
    ("qt", r"qt6-[\w.+-]+-dev|libqt6[\w.+-]*-dev"),
    ("gtest", r"libgtest-dev|libgmock-dev|googletest"),
    ("bench", r"libbenchmark-dev"),
]
# An outside library's kind, from the name a target links it by.
LINKED = [
    ("system", r"Threads::Threads"),
    ("json", r"nlohmann_json::.+"),
    ("http", r"httplib::.+|PkgConfig::HTTPLIB"),
    ("zlib", r"ZLIB::.+"),
    ("qt", r"Qt6::.+"),
    ("gtest", r"GTest::.+"),
    ("bench", r"benchmark::.+"),
]
WORDS = {
    "json": "nlohmann's JSON", "http": "cpp-httplib's", "zlib": "zlib's", "qt": "Qt's",
    "gtest": "GoogleTest's", "bench": "Google Benchmark's", "std": "the standard library's",
    "system": "the C library's, the kernel's and the compiler's", "other": "an outside library's",
}
# In the preprocessor's output: a line marker, or an include directive it ran (-dI;
# clang's ends in a comment).
LINE = re.compile(r'#(?: (\d+) "((?:[^"\\]|\\.)*)"((?: \d)*)|(include|include_next|import) ([<"])(.*?)[>"]'
                  r'(?: /\* clang -E -dI \*/)?)[ \t]*$')
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"]([^">]+)[">]', re.M)
# A text's tokens as far as directives go: comments, literals (a raw one whole),
# line ends, "#" and "%:", words and numbers.
TOKEN = re.compile(r"""(?P<comment>//[^\n]*|/\*.*?\*/)"""
                   r"""|(?P<literal>\b(?:u8|[uUL])?R"(?P<delim>[^ ()\\\t\n]{0,16})\(.*?\)(?P=delim)\x22"""
                   r"""|"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')"""
                   r"""|(?P<end>\n)|(?P<hash>#|%:)|(?P<blank>[ \t\f\v\r]+)|(?P<word>\w+)|.""", re.S)
# A library's objects, as the build makes them from its sources.
OBJECTS = re.compile(r"/CMakeFiles/([^/]+)\.dir/.*\.(?:o|obj)$")
# Among a target's sources, what is compiled or linked into it (its QML files and
# the like are not).
BUILT = (".c", ".cc", ".cpp", ".cxx", ".c++", ".o", ".obj", ".a", ".so")
# Generator expressions of a link item that stand for their argument: what it names.
NAMING = ("LINK_ONLY", "TARGET_NAME", "TARGET_OBJECTS", "BUILD_INTERFACE", "BUILD_LOCAL_INTERFACE")
SOURCES = (".cpp", ".h", ".hpp", ".cc", ".inc")
CLIMBS = "climbs with '..'; write it from an include root (\"view/node.h\")"
ROW = "(README's layer table)"
RENAMES = ("a line directive: what follows it is named, and so judged, as the file it names; the compiler's "
           "line markers name each file the check judges, and no file of the tree writes its own")


class Tree:
    def __init__(self, source, build):
        self.source = pathlib.Path(os.path.realpath(source))
        self.build = pathlib.Path(os.path.realpath(build))
        self.real_paths = {}

    def real(self, path):
        if path not in self.real_paths:
            self.real_paths[path] = pathlib.Path(os.path.realpath(path))
        return self.real_paths[path]

    def inside(self, path):
        """`path` (real) relative to the source tree or the build tree, or None."""
        for root in (self.build, self.source):  # the build tree may lie in the source tree
            if path.is_relative_to(root):
                return path.relative_to(root), root
        return None, None

    def row(self, path):
        rel, _ = self.inside(path)
        return None if rel is None else row_of(rel)

    def show(self, path):
        """`path` as the messages name it: from the source tree's root where it lies in it."""
        return str(path.relative_to(self.source)) if path.is_relative_to(self.source) else str(path)


def row_of(folder):
    """The row of a path relative to the source or the build tree."""
    return next((r for r in ROWS if pathlib.PurePath(folder).is_relative_to(r.folder)), None)


class Unnamed(Exception):
    """No package database to name the outside headers by."""


class Packages:
    """The Debian package that holds each outside header, and so its kind: the files of
    the installed packages PACKAGES names (dpkg-query -L), read once a run; dpkg -S
    names the package of any other header, once for all of them."""

    def __init__(self):
        self.held = None  # a file as listed and made real -> (kind, package)

    def _load(self):
        try:
            listed = subprocess.run(["dpkg-query", "-W", "-f", "${db:Status-Abbrev}${binary:Package}\n"],
                                    capture_output=True, text=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError) as e:
            raise Unnamed(f"dpkg-query: {e}; the outside headers are named by the Debian package that holds them")
        self.held = {}
        for line in listed.splitlines():
            status, _, package = line.partition(" ")
            name = package.split(":")[0]
            k = next((k for k, pattern in PACKAGES if re.fullmatch(pattern, name)), None)
            if status != "ii" or k is None:
                continue
            files = subprocess.run(["dpkg-query", "-L", package], capture_output=True, text=True).stdout
            for f in files.splitlines():
                if f.startswith("/"):
                    self.held[f] = self.held[os.path.realpath(f)] = (k, name)

    def know(self, headers):
        """Reads the kind and package of each of `headers` (real paths)."""
        if self.held is None:
            self._load()
        others = sorted(str(h) for h in headers if str(h) not in self.held)
        if not others:
            return
        run = subprocess.run(["dpkg-query", "-S", *others], capture_output=True, text=True)
        for line in run.stdout.splitlines():
            owners, _, path = line.partition(": ")
            if path in others:
                # "pkg:amd64" or "pkg1, pkg2" (a shared path): the first.
                self.held.setdefault(path, ("other", owners.split(",")[0].strip().split(":")[0]))
        for path in others:
            self.held.setdefault(path, ("other", None))

    def of(self, header):
        return self.held[str(header)]


def unit_command(entry):
    """The unit's own compile command, as a preprocessing-only one."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif a not in ("-c", "-MD", "-MMD") and not a.startswith(("-o", "-MF", "-MT", "-MQ")):
            out.append(a)
    return out


def flags_of(entry):
    """A unit's command without its source file: its flags, for another file."""
    own = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    return [a for a in unit_command(entry) if os.path.normpath(os.path.join(entry["directory"], a)) != own]


def library_of(entry):
    """The CMake target a unit belongs to, from its object's path."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    output = entry.get("output") or next((b for a, b in zip(args, args[1:]) if a == "-o"), "")
    m = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
    return m.group(1) if m else None


@functools.cache
def quicker(compiler):
    """GCC's flag that spares it making each system header's path real (this check does that itself)."""
    version = subprocess.run([compiler, "--version"], capture_output=True, text=True).stdout
    return [] if "clang" in version else ["-fno-canonical-system-headers"]


def search_path(stderr, directory):
    """The folders a quoted and an angled include are looked for in, from -v."""
    quoted, angled, part = [], [], None
    for line in stderr.splitlines():
        if line.startswith('#include "..." search starts here'):
            part = quoted
        elif line.startswith("#include <...> search starts here"):
            part = angled
        elif line.startswith("End of search list"):
            part = None
        elif part is not None and line.startswith(" "):
            part.append(os.path.join(directory, line.split(" (")[0].strip()))
    return quoted, angled


def skipped(includer, how, angle, spelt, path):
    """The file a directive names whose header a guard skipped, found as the compiler finds it: a
    quoted one beside its includer first, an "#include_next" after the folder its includer was found in."""
    if os.path.isabs(spelt):
        return spelt if os.path.isfile(spelt) else None
    quoted, angled = path
    folders = angled if angle else [os.path.dirname(includer)] + quoted + angled
    if how == "include_next":
        folders = angled if angle else quoted + angled
        found = [i for i, f in enumerate(folders) if includer.startswith(f.rstrip("/") + "/")]
        if found:
            folders = folders[max(found, key=lambda i: len(folders[i])) + 1:]
    return next((p for p in (os.path.join(f, spelt) for f in folders) if os.path.isfile(p)), None)


def read_unit(job):
    """Preprocesses one unit (its command, folder, and its text when it comes on standard
    input); returns each (includer, header, line of the directive, header as spelt) whose
    includer lies in the tree (the header None where the check could not find one a guard
    skipped), and each (file, name) where a file of the tree renamed what follows in it, or
    the compiler's complaint."""
    args, directory, text, roots = job
    args = args + ["-E", "-dI", "-v", "-w", "-o", "-"] + quicker(args[0]) + (["-x", "c++", "-"] if text else [])
    # Only the markers and the directives, each after its line in the output (grep -n).
    run = subprocess.run(["bash", "-c", 'set -o pipefail; "$@" | grep -n "^#"', "grep", *args], cwd=directory,
                         input=text, capture_output=True, text=True, errors="replace")
    if run.returncode != 0:
        complaint = next((line for line in run.stderr.splitlines() if "error:" in line), run.stderr.strip())
        return None, complaint
    path = search_path(run.stderr, directory)
    edges, renames, main, current, number, pending = [], [], None, None, 0, None
    # Until the unit's own text begins, the compiler moves between the unit, its own "<built-in>"
    # and "<command-line>", and (GCC, with -g) the working folder, "/folder//", with markers no
    # directive made.
    begun = False

    @functools.cache
    def ours(includer):
        return not includer.startswith("<") and os.path.realpath(includer).startswith(roots)

    def pass_over():  # a directive no header was opened for: a guard skipped its header
        includer, line, how, angle, spelt = pending
        edges.append((includer, skipped(includer, how, angle, spelt, path), line, spelt))

    for output in run.stdout.splitlines():
        at, _, output = output.partition(":")
        m = LINE.match(output)
        if not m:
            continue
        if m.group(1) is not None:
            name = m.group(2)
            if "\\" in name:
                name = re.sub(r"\\(.)", r"\1", name)
            if not name.startswith(("<", "/")):
                name = os.path.join(directory, name)
            flags = m.group(3).split()
            # A file is entered by an include directive and left at its end; a marker that names
            # another file otherwise is a line directive (or a marker) in the file it was read in.
            own = name.startswith("<") or m.group(2).endswith("//")
            if current and ours(current) and (begun or not own) and (
                    ("1" in flags and not pending) or
                    ("1" not in flags and "2" not in flags and os.path.realpath(name) != os.path.realpath(current))):
                renames.append((current, name))
            if "1" in flags and pending:
                edges.append((pending[0], name, pending[1], pending[4]))
                pending = None
            elif "1" in flags and current == "<command-line>" and ours(main):
                # A header -include names is the unit's own; the one the compiler includes itself is not.
                if os.path.basename(name) != "stdc-predef.h":
                    edges.append((main, name, None, name))
            elif "2" in flags and pending:
                pass_over()
                pending = None
            begun = begun or (name == main and current.startswith("<"))
            main = main or name
            # The marker's number is that of the output's next line.
            current, number = name, int(m.group(1)) - int(at) - 1
        else:
            if pending:
                pass_over()
            # What the compiler's and the libraries' own headers include is not the tree's.
            pending = (current, number + int(at), m.group(4), m.group(5) == "<", m.group(6)) if ours(current) else None
    if pending:
        pass_over()
    return (edges, renames), None


def symlinks(tree):
    faults = []
    for folder, dirs, files in os.walk(tree.source / "src"):
        for name in sorted(dirs + files):
            path = pathlib.Path(folder) / name
            if path.is_symlink():
                faults.append(f"{path.relative_to(tree.source)}: a symbolic link (to {os.readlink(path)}); a layer's "
                              f"folder holds its own files: a linked file or folder carries another's headers under "
                              f"this layer's name")
    return faults


def reasons(tree, packages, includer, header):
    """Why `includer` may not open `header` (both as the compiler spelt them); none when it may."""
    real_includer, real_header = tree.real(includer), tree.real(header)
    rel, _ = tree.inside(real_header)
    whys = []
    # A ".." the includer's own path carried is the includer's fault, told there;
    # the build's generated files (moc's) are not written by hand.
    if (rel is not None and ".." in pathlib.PurePath(header).parts and ".." not in pathlib.PurePath(includer).parts
            and tree.inside(real_includer)[1] == tree.source):
        whys.append(CLIMBS)
    row = tree.row(real_includer)
    if row is None:
        return whys
    if rel is not None:
        other = tree.row(real_header)
        if other is None:
            whys.append(f"not a layer's header, and the {row.layer} layer includes only the layers of its row {ROW}")
        elif other.layer != row.layer and other.layer not in row.layers:
            whys.append(f"a header of the {other.layer} layer, which the {row.layer} layer may not include {ROW}")
    else:
        k, package = packages.of(real_header)
        if k not in row.outside:
            held = f"package {package}" if package else "held by no package"
            whys.append(f"{WORDS[k]} headers ({held}) are not for the {row.layer} layer {ROW}")
    return whys


def units_of(tree, units):
    """What the check preprocesses: every unit of the build, then every header of a layer's
    folder on its own, as a one-line unit with the flags of a unit of its layer's library."""
    roots = (str(tree.source) + os.sep, str(tree.build) + os.sep)
    jobs = [(unit_command(e), e["directory"], None, roots) for e in units]
    whats = [(tree.real(os.path.join(e["directory"], e["file"])), None, None) for e in units]
    notes = []
    for row in ROWS:
        folder = tree.source / row.folder
        headers = sorted(p for p in folder.rglob("*") if p.suffix in HEADERS and p.is_file()) if folder.is_dir() else []
        own = [e for e in units if library_of(e) == row.library]
        unit = next((e for e in own if tree.real(os.path.join(e["directory"], e["file"])).is_relative_to(folder)),
                    own[0] if own else None)
        if unit is None:
            if headers:
                notes.append(f"{row.folder}: no unit of {row.library} in compile_commands.json (not built here): "
                             f"its headers were not read on their own")
            continue
        args, file = flags_of(unit), tree.show(tree.real(os.path.join(unit["directory"], unit["file"])))
        for header in headers:
            jobs.append((args, unit["directory"], f'#include "{header}"\n', roots))
            whats.append((tree.real(header), row, file))
    return jobs, whats, notes


def check(tree, packages, units, jobs):
    faults, edges, read, renames = [], {}, set(), {}
    todo, whats, notes = units_of(tree, units)
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        for (file, row, unit), (found, complaint) in zip(whats, pool.map(read_unit, todo)):
            if complaint is not None:
                complaint = complaint.replace(str(tree.source) + os.sep, "")
                if row is None:
                    faults.append(f"{tree.show(file)}: the compiler could not read it: {complaint}")
                else:
                    faults.append(f"{tree.show(file)}: does not preprocess on its own with the {row.layer} "
                                  f"layer's flags (those of {unit}): {complaint}")
                continue
            read.add(file)
            found, renamed = found
            for includer, name in renamed:
                renames.setdefault(tree.real(includer), name)
            for includer, header, line, spelt in found:
                read.add(tree.real(includer))
                if header is not None:
                    read.add(tree.real(header))
                edges.setdefault((includer, header or spelt, header is None), line)

    packages.know({tree.real(h) for (i, h, lost) in edges if not lost and tree.inside(tree.real(h))[0] is None
                   and tree.row(tree.real(i)) is not None})
    wrong = {}  # (includer, header), both real -> (the header as spelt, the line, why)
    for (includer, header, lost), line in edges.items():
        if lost:
            where = (tree.real(includer), header)
            whys = ["a directive whose header a guard skipped there, and which the check did not find on the "
                    "unit's include path as the compiler does"]
        else:
            where = (tree.real(includer), tree.real(header))
            whys = reasons(tree, packages, includer, header)
        if whys:
            wrong.setdefault(where, (header, line, "; ".join(whys)))

    for (includer, header), (spelt, line, why) in sorted(wrong.items(), key=lambda w: tuple(map(str, w[0]))):
        where = tree.show(includer) + (f":{line}" if line else "")
        shown = tree.show(header) if isinstance(header, pathlib.Path) else header
        spelt = tree.show(pathlib.Path(spelt))
        through = "" if spelt == shown else f" (opened as {spelt})"
        faults.append(f"{where}: includes {shown}{through}: {why}")
    return faults, read, notes, renames


def named(item):
    """The library (or objects of one) a link item names: a generator expression of NAMING, or one on a
    condition, read as its argument, as if the condition held. Any other stays as it is, an outside library
    no row gives."""
    while item.startswith("$<"):
        depth, colon = 0, None
        for i, ch in enumerate(item):
            if item.startswith("$<", i):
                depth += 1
            elif ch == ">":
                depth -= 1
                if depth == 0:
                    break
            elif ch == ":" and depth == 1 and colon is None:
                colon = i
        if depth or i != len(item) - 1 or colon is None:
            return item
        head = item[2:colon]
        if head not in NAMING and not head.startswith("$<") and head not in ("0", "1"):
            return item
        item = item[colon + 1:-1]
    return item


def links(tree, built):
    """Each library and program made in a layer's folder that links or hands on a library its row does
    not give it, or compiles a file from outside its folder (another library's objects judged as that
    library); a layer's library that has units in the build (`built`) and no line."""
    written = tree.build / "tests/layers/links.txt"
    if not written.is_file():
        return [f"{written}: missing; configure the build first"]
    targets = {}
    for line in written.read_text().splitlines():
        name, folder, *lists = line.split("\t")
        targets[name] = (folder, *[[i for i in items.split(";") if i] for items in lists])
    faults = [f"{written}: lists no library {row.library} ({row.folder})" for row in ROWS
              if row.library in built and row.library not in targets]

    def refused(row, item):
        """Why `row`'s layer may not use `item` (a library, an outside one, or objects of one); None if it may."""
        objects = OBJECTS.search(item)
        item = objects.group(1) if objects and objects.group(1) in targets else item
        if item in targets:
            other = row_of(targets[item][0])
            if other is None:
                return f"made in {targets[item][0]}, not a layer's library"
            if other.layer != row.layer and other.layer not in row.layers:
                return f"a library of the {other.layer} layer, which the {row.layer} layer may not use"
            return None
        k = next((k for k, pattern in LINKED if re.fullmatch(pattern, item)), "other")
        return None if k in row.outside else f"{WORDS[k]} libraries are not for the {row.layer} layer"

    for name, (folder, linked, handed, sources) in sorted(targets.items()):
        row = row_of(folder)
        if row is None:
            continue
        uses = {}  # what it links, then what it only hands on to those that link it
        for how, items in (("links", linked), ("hands on", handed)):
            for item in items:
                uses.setdefault(named(item), how)
        for item, how in uses.items():
            why = refused(row, item)
            if why:
                faults.append(f"{folder}/CMakeLists.txt: {name} {how} {item}: {why} {ROW}")
        for source in (s for s in sources if s.endswith(BUILT)):
            path = pathlib.Path(source)
            if not path.is_absolute():
                # Relative to the folder, or to its build folder for a file the build makes.
                path = tree.source / folder / source
                path = path if path.exists() else tree.build / folder / source
            path = tree.real(str(path))
            objects = OBJECTS.search(str(path))
            if objects and objects.group(1) in targets:
                why = refused(row, objects.group(1))
                what = f"the objects {tree.show(path)}"
            elif tree.row(path) != row:
                why = f"a library of the {row.layer} layer is made of the files of its folder"
                what = tree.show(path)
            else:
                continue
            if why:
                faults.append(f"{folder}/CMakeLists.txt: {name} compiles {what}: {why} {ROW}")
    return faults


def line_directives(text):
    """The line of each "#line" directive or line marker ("# 1 "file"") in `text`, as the compiler
    reads it: past line splices, comments and literals, "#" spelt "%:" too."""
    # Where each splice was in the joined text: each took a line end away.
    splices, removed = [], 0
    for m in re.finditer(r"\\\r?\n", text):
        splices.append(m.start() - removed)
        removed += len(m.group())
    joined = re.sub(r"\\\r?\n", "", text)
    found, start, directive = [], True, None
    for m in TOKEN.finditer(joined):
        kind = m.lastgroup
        if kind == "blank" or (kind == "comment" and "\n" not in m.group()):
            continue
        if directive is not None and kind == "word" and (m.group() == "line" or m.group()[0].isdigit()):
            found.append(directive)
        directive = None
        if start and kind == "hash":
            directive = joined.count("\n", 0, m.start()) + bisect.bisect_right(splices, m.start()) + 1
        # A comment over several lines ends one, as far as this check goes.
        start = kind in ("end", "comment")
    return found


def as_text(tree, read):
    """Every source file of the tree, as text: a line directive; and in what no unit reads, an include
    line that climbs with "..". Also the files it told of a line directive."""
    faults, files, told = [], set(), set()
    for folder in ("src", "tests", "tools", "bench", "fuzz"):
        files.update(p for p in (tree.source / folder).rglob("*") if p.suffix in SOURCES and p.is_file())
    # What the units read besides, by any name: a ".ipp", a header with no suffix.
    files.update(p for p in read if tree.inside(p)[1] == tree.source)
    for path in sorted(files):
        text = path.read_text(encoding="utf-8", errors="replace")
        for line in line_directives(text):
            faults.append(f"{tree.show(path)}:{line}: {RENAMES}")
            told.add(tree.real(str(path)))
        if tree.real(str(path)) in read:
            continue
        for match in INCLUDE.finditer(text):
            if ".." in match.group(1).split("/"):
                line = text.count("\n", 0, match.start()) + 1
                faults.append(f"{tree.show(path)}:{line}: includes {match.group(1)}: " + CLIMBS)
    return faults, told


def renamed(tree, renames, told):
    """Each file the preprocessor's own markers show renaming what follows in it (a header the build
    generated, say), where its text was not told of it."""
    return [f"{tree.show(path)}: {RENAMES} (the preprocessor names what follows in it {name})"
            for path, name in sorted(renames.items()) if path not in told]


def folders(tree):
    """Each folder (or file) of src/ that no row of the layer table holds."""
    src = tree.source / "src"
    found = sorted(p for p in src.iterdir() if row_of(p.relative_to(tree.source)) is None) if src.is_dir() else []
    return [f"{tree.show(p)}: no row of the layer table holds it; every folder of src/ is a layer's, which says "
            f"what it may include and link {ROW}" for p in found]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--jobs", type=int, default=min(4, len(os.sched_getaffinity(0))))
    parser.add_argument("source")
    parser.add_argument("build")
    options = parser.parse_args()
    tree = Tree(options.source, options.build)
    commands = tree.build / "compile_commands.json"
    if not commands.is_file():
        print(f"{commands}: missing; configure the build first (CMAKE_EXPORT_COMPILE_COMMANDS)")
        return 1
    units = json.loads(commands.read_text())
    try:
        faults, read, notes, renames = check(tree, Packages(), units, options.jobs)
    except Unnamed as e:
        print(e)
        return 1
    text, told = as_text(tree, read)
    faults += (symlinks(tree) + folders(tree) + text + renamed(tree, renames, told) +
               links(tree, {library_of(u) for u in units}))
    for line in notes + faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
