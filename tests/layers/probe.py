#!/usr/bin/env python3
"""Compiles FILE (syntax only) with the flags a unit of LIBRARY is built with, as
compile_commands.json gives them: every include root, whether an include
directory, a compile option or CMAKE_CXX_FLAGS put it there. Prints what the
compiler says; its exit status is the compiler's.

Usage: probe.py BUILD_DIR LIBRARY FILE
"""
import json
import os
import pathlib
import subprocess
import sys

import includes


def main():
    build, library, file = sys.argv[1:]
    units = json.loads((pathlib.Path(build) / "compile_commands.json").read_text())
    unit = next((u for u in units if includes.library_of(u) == library), None)
    if unit is None:
        print(f"{build}/compile_commands.json: no unit of {library}")
        return 2
    run = subprocess.run(includes.flags_of(unit) + ["-fsyntax-only", os.path.abspath(file)], cwd=unit["directory"])
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())
