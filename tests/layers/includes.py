#!/usr/bin/env python3
"""The layers as the compiler reads them.

Every translation unit of the build (compile_commands.json) is preprocessed with
its own flags, and the compiler names each header it opens and from where (-H).
With each path made real (every link followed):
- a file in a layer's folder opens only its own layer's headers, those of the
  layers its row of the README's layer table gives it, and the outside headers
  that row gives it. A header reached through a link, a macro, a comment or a
  line break in the directive, "%:include", "#include_next" or a ".inc" file is
  the header the compiler opened, and is checked as such.
- no header of the tree is reached by a path that climbs with "..": the include
  roots say what a unit may reach, and ".." walks past them.
- nothing under src/ is a symbolic link: a linked file or folder would carry
  another layer's headers under this layer's name.
A source file no unit reads (the fuzz targets, built by a preset of their own)
is read as text for "..".

Usage: includes.py [--jobs N] SOURCE_DIR BUILD_DIR
"""
import argparse
import concurrent.futures
import functools
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys

# The README's layer table: a folder, its layer, the layers it may include besides
# its own, and the outside headers it may use. Files the build makes from a
# folder (build/src/app/...) belong to that folder's layer.
ROWS = [
    ("src/calc", "calc", (), ("std",)),
    ("src/share", "share", ("calc",), ("std", "json")),
    ("src/gestures", "gestures", (), ("std",)),
    ("src/view", "view", ("calc", "share", "gestures"), ("std", "json")),
    ("src/files", "files", ("calc", "share"), ("std", "system")),
    ("src/app", "app", ("calc", "share", "gestures", "view", "files"), ("std", "json", "qt", "system")),
    # The tests' harness (view_testing), after view; the tests, not the application, link it.
    ("src/testing", "testing", ("calc", "share", "gestures", "view"), ("std", "json")),
    # The driver (vcdrive), on the application.
    ("tools/drive/lib", "drive", ("calc", "share", "gestures", "view", "files", "app"),
     ("std", "json", "qt", "system")),
]
# The first pattern that matches a real path names an outside header's kind.
SYSTEM_FOLDERS = ("sys|bits|gnu|asm|asm-generic|linux|arpa|net|netinet|netinet6|netpacket|netax25|netash|"
                  "netatalk|neteconet|netipx|netiucv|netrom|netrose|nfs|protocols|rdma|rpc|rpcsvc|scsi|misc|"
                  "mtd|sound|video|xen")
KINDS = [
    ("json", re.compile(r"^/usr/include/nlohmann/")),
    ("http", re.compile(r"^/usr/include/httplib\.h$")),
    ("zlib", re.compile(r"^/usr/include/(x86_64-linux-gnu/|[^/]+-linux-gnu\w*/)?z(lib|conf)\.h$")),
    ("qt", re.compile(r"/qt6/")),
    ("gtest", re.compile(r"^/usr/include/(gtest|gmock)/")),
    ("bench", re.compile(r"^/usr/include/benchmark/")),
    ("std", re.compile(r"^/usr/include/([^/]+/)?c\+\+/")),
    # The C library's, the kernel's and the compiler's own (<unistd.h>, <sys/stat.h>, <stddef.h>).
    ("system", re.compile(r"^(/usr/lib/gcc/[^/]+/[^/]+/include/|/usr/include/([^/]+-linux-gnu\w*/)?"
                          r"([^/]+\.h$|(" + SYSTEM_FOLDERS + r")/))")),
]
WORDS = {
    "json": "nlohmann's JSON", "http": "cpp-httplib's", "zlib": "zlib's", "qt": "Qt's",
    "gtest": "GoogleTest's", "bench": "Google Benchmark's", "std": "the standard library's",
    "system": "the C library's and the system's", "other": "an outside library's",
}
OPENED = re.compile(r"^(\.+) (.+)$")
MARKER = re.compile(r'^# (\d+) "((?:[^"\\]|\\.)*)"((?: \d)*)$')
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"]([^">]+)[">]', re.M)
SOURCES = (".cpp", ".h", ".hpp", ".cc", ".inc")
CLIMBS = "climbs with '..'; write it from an include root (\"view/node.h\")"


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
        if rel is None:
            return None
        return next((r for r in ROWS if rel.is_relative_to(r[0])), None)

    def show(self, path):
        """`path` as the messages name it: from the source tree's root where it lies in it."""
        return str(path.relative_to(self.source)) if path.is_relative_to(self.source) else str(path)


def kind(path):
    return next((k for k, pattern in KINDS if pattern.search(str(path))), "other")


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


@functools.cache
def quicker(compiler):
    """GCC's flag that spares it making each system header's path real (this check does that itself)."""
    version = subprocess.run([compiler, "--version"], capture_output=True, text=True).stdout
    return [] if "clang" in version else ["-fno-canonical-system-headers"]


def opened(entry):
    """Each (includer, header as the compiler spelt it) of one unit, or the compiler's complaint."""
    args = unit_command(entry)
    args += ["-M", "-MF", os.devnull, "-H", "-w"] + quicker(args[0])
    run = subprocess.run(args, cwd=entry["directory"], capture_output=True, text=True, errors="replace")
    if run.returncode != 0:
        complaint = next((line for line in run.stderr.splitlines() if "error" in line), run.stderr.strip())
        return None, complaint
    main = os.path.join(entry["directory"], entry["file"])
    stack, edges = [main], []
    for line in run.stderr.splitlines():
        m = OPENED.match(line)
        if not m:
            continue
        # A path from a relative include folder is relative to the unit's folder.
        depth, header = len(m.group(1)), os.path.join(entry["directory"], m.group(2))
        del stack[depth:]
        edges.append((stack[-1], header))
        stack.append(header)
    return edges, None


def include_line(tree, entry, includer, header):
    """The line of `includer` whose directive opened `header` (both real), from the
    preprocessor's line markers; None where it cannot tell."""
    args = unit_command(entry) + ["-E", "-w", "-o", "-"]
    run = subprocess.run(args, cwd=entry["directory"], capture_output=True, text=True, errors="replace")
    current, number = None, 0
    for text in run.stdout.splitlines():
        m = MARKER.match(text)
        if not m:
            number += 1
            continue
        name = os.path.join(entry["directory"], re.sub(r"\\(.)", r"\1", m.group(2)))
        if " 1" in m.group(3) and current is not None and tree.real(current) == includer and tree.real(name) == header:
            return number
        current, number = name, int(m.group(1))
    return None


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


def reasons(tree, includer, header):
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
    _, layer, layers, outside = row
    if rel is not None:
        other = tree.row(real_header)
        if other is None:
            whys.append(f"not a layer's header, and the {layer} layer includes only the layers of its row "
                        f"(README's layer table)")
        elif other[1] != layer and other[1] not in layers:
            whys.append(f"a header of the {other[1]} layer, which the {layer} layer may not include "
                        f"(README's layer table)")
    elif kind(real_header) not in outside:
        whys.append(f"{WORDS[kind(real_header)]} headers are not for the {layer} layer (README's layer table)")
    return whys


def check(tree, units, jobs):
    faults, edges, read = [], {}, set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for entry, (found, complaint) in zip(units, pool.map(opened, units)):
            if complaint is not None:
                unit = tree.show(tree.real(os.path.join(entry["directory"], entry["file"])))
                faults.append(f"{unit}: the compiler could not read it: {complaint}")
                continue
            read.add(tree.real(os.path.join(entry["directory"], entry["file"])))
            for includer, header in found:
                read.add(tree.real(includer))
                read.add(tree.real(header))
                edges.setdefault((includer, header), entry)

    wrong = {}  # (includer, header), both real -> (the header as spelt, the unit, why)
    for (includer, header), entry in edges.items():
        whys = reasons(tree, includer, header)
        if whys:
            wrong.setdefault((tree.real(includer), tree.real(header)), (header, entry, "; ".join(whys)))

    for (includer, header), (spelt, entry, why) in sorted(wrong.items()):
        line = include_line(tree, entry, includer, header)
        where = tree.show(includer) + (f":{line}" if line else "")
        spelt = tree.show(pathlib.Path(spelt))
        through = "" if spelt == tree.show(header) else f" (opened as {spelt})"
        faults.append(f"{where}: includes {tree.show(header)}{through}: {why}")
    return faults, read


def unread(tree, read):
    """What no unit reads, as text: an include line that climbs with ".."."""
    faults = []
    for folder in ("src", "tests", "tools", "bench", "fuzz"):
        for path in sorted((tree.source / folder).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file() or tree.real(str(path)) in read:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                if ".." in match.group(1).split("/"):
                    line = text.count("\n", 0, match.start()) + 1
                    faults.append(f"{path.relative_to(tree.source)}:{line}: includes {match.group(1)}: "
                                  + CLIMBS)
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    parser.add_argument("source")
    parser.add_argument("build")
    options = parser.parse_args()
    tree = Tree(options.source, options.build)
    commands = tree.build / "compile_commands.json"
    if not commands.is_file():
        print(f"{commands}: missing; configure the build first (CMAKE_EXPORT_COMPILE_COMMANDS)")
        return 1
    units = json.loads(commands.read_text())
    faults, read = check(tree, units, options.jobs)
    faults += symlinks(tree) + unread(tree, read)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
