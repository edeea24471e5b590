#!/usr/bin/env python3
"""Every QML module the components import is installed by tools/install-deps.sh.

The modules the components import are followed through their qmldir files
(import, optional import, depends: QtQml imports QtQml.Models, for one); for
each one found in Qt's import path, dpkg names the package that owns its qmldir,
and that package must be in the install list. qmllint and the application read
them; a machine that happens to have one more package would hide its absence.

Usage: qml_packages.py --components DIR --install-list SCRIPT
                       --system-path DIR [--own-path DIR ...]
The install-list script prints its packages with --list. A module found in an
--own-path folder (the project's own module in the build tree) is followed but
needs no package.
"""
import argparse
import pathlib
import re
import subprocess
import sys

IMPORT_IN_QML = re.compile(r"^\s*import\s+([A-Za-z_][\w.]*)", re.M)
IMPORT_IN_QMLDIR = re.compile(r"^\s*(optional\s+import|default\s+import|import|depends)\s+([A-Za-z_][\w.]*)", re.M)


def find_module(name, paths):
    for base in paths:
        qmldir = base / name.replace(".", "/") / "qmldir"
        if qmldir.is_file():
            return qmldir
    return None


def owners(files):
    """dpkg's owner of each file; a file no package owns maps to None."""
    found = dict.fromkeys(files)
    if not files:
        return found
    run = subprocess.run(["dpkg", "-S", *map(str, files)], capture_output=True, text=True)
    for line in run.stdout.splitlines():
        pkgs, _, path = line.partition(": ")
        path = pathlib.Path(path.strip())
        if path in found:
            # "pkg:amd64" or "pkg1, pkg2" (a diverted or shared path): the first.
            found[path] = pkgs.split(",")[0].strip().split(":")[0]
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--components", required=True, type=pathlib.Path)
    ap.add_argument("--install-list", required=True)
    ap.add_argument("--system-path", required=True, type=pathlib.Path)
    ap.add_argument("--own-path", action="append", default=[], type=pathlib.Path)
    args = ap.parse_args()

    listed = set(subprocess.run([args.install_list, "--list"], check=True, capture_output=True,
                                text=True).stdout.split())
    own = [p.resolve() for p in args.own_path]
    paths = own + [args.system_path]

    # module -> (who imports it, optional)
    wanted = {}
    for qml in sorted(args.components.glob("*.qml")):
        for name in IMPORT_IN_QML.findall(qml.read_text(encoding="utf-8")):
            wanted.setdefault(name, (qml.name, False))

    queue = list(wanted)
    found = {}
    missing = []
    while queue:
        name = queue.pop(0)
        by, optional = wanted[name]
        qmldir = find_module(name, paths)
        if qmldir is None:
            if not optional:
                missing.append((name, by))
            continue
        found[name] = qmldir
        for kind, dep in IMPORT_IN_QMLDIR.findall(qmldir.read_text(encoding="utf-8")):
            if dep not in wanted:
                wanted[dep] = (f"{name}'s qmldir", kind.startswith(("optional", "default")))
                queue.append(dep)
            elif not kind.startswith(("optional", "default")) and wanted[dep][1]:
                wanted[dep] = (f"{name}'s qmldir", False)
                queue.append(dep)

    system = {n: q for n, q in found.items() if not any(q.resolve().is_relative_to(o) for o in own)}
    owner = owners(sorted(set(system.values())))
    faults = []
    for name, by in missing:
        # Debian names a QML module's package after it: QtQml.Models, qml6-module-qtqml-models.
        guess = "qml6-module-" + name.lower().replace(".", "-")
        faults.append(f"{name} (imported by {by}) is not installed: its package, likely {guess}, "
                      f"is missing from {args.install_list}")
    unlisted = {}
    for name, qmldir in sorted(system.items()):
        pkg = owner[qmldir]
        if pkg is None:
            faults.append(f"{name} ({qmldir}) belongs to no package dpkg knows")
        elif pkg not in listed:
            unlisted.setdefault(pkg, []).append(f"{name} (imported by {wanted[name][0]})")
    for pkg, names in sorted(unlisted.items()):
        faults.append(f"{pkg} is not in {args.install_list}; it holds {', '.join(names)}")
    for fault in faults:
        print(fault)
    print(f"{len(found)} QML modules followed, {len(set(owner.values()))} packages; "
          f"{len(faults)} missing from the install list")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
