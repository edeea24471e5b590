#!/usr/bin/env python3
"""What the layers' include paths cannot keep out, their include lines must.

- No #include holds "..": "calc/../view/colors.h", or "../view/colors.h" in a
  file under src/calc/, reaches a later layer's header through calc's own root.
- Each layer uses only the outside headers the README's layer table gives it.
  nlohmann's JSON, cpp-httplib and zlib live in /usr/include, on every
  compiler's default path, so no include root keeps them out of a layer.

Usage: includes.py SOURCE_DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^">]+)[">]', re.M)
LAYERS = ("calc", "share", "gestures", "view", "files", "app")
# What each layer may include besides its own and earlier layers.
ALLOWED = {
    "calc": {"std"},
    "share": {"std", "json"},
    "gestures": {"std"},
    "view": {"std", "json"},
    "files": {"std", "system"},
    "app": {"std", "json", "qt", "system"},
}
# The first pattern that matches names an outside header's kind.
KINDS = [
    ("json", re.compile(r"^nlohmann/")),
    ("http", re.compile(r"^httplib\.h$")),
    ("zlib", re.compile(r"^z(lib|conf)\.h$")),
    ("qt", re.compile(r"^(Q\w*|Qt\w+/.*)$")),
    ("std", re.compile(r"^[a-z_]+$")),  # <string>, <cmath>: the C++ standard library
    ("system", re.compile(r"^([a-z0-9_]+/)*[a-z0-9_]+\.h$")),  # <unistd.h>, <sys/stat.h>
]
SOURCES = (".cpp", ".h", ".hpp", ".cc")
WORDS = {
    "json": "nlohmann's JSON", "http": "cpp-httplib's", "zlib": "zlib's", "qt": "Qt's",
    "std": "the standard library's", "system": "the C library's and the system's",
    "other": "an outside library's",
}


def kind(header):
    return next((k for k, pattern in KINDS if pattern.match(header)), "other")


def main():
    root = pathlib.Path(sys.argv[1])
    faults = []
    for folder in ("src", "tests", "tools", "bench", "fuzz"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            rel = path.relative_to(root)
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                quote, header = match.groups()
                line = text.count("\n", 0, match.start()) + 1
                if ".." in header.split("/"):
                    faults.append(f"{rel}:{line}: #include {header}: climbs with '..'; "
                                  f"write it from an include root (\"view/node.h\")")
                    continue
                if folder != "src" or quote == '"' and header.split("/")[0] in LAYERS:
                    continue
                layer = rel.parts[1]
                if layer in ALLOWED and kind(header) not in ALLOWED[layer]:
                    faults.append(f"{rel}:{line}: #include {quote}{header}{'>' if quote == '<' else quote}: {WORDS[kind(header)]} "
                                  f"headers are not for the {layer} layer (README's layer table)")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
