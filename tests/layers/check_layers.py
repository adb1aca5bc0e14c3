# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every project include points down the layers, never back up.

Folders are layers, each its own CMake target: a file may include files of its own folder and of
the folders beneath it. Inside the component layer the files are stacked too (the errors at the
bottom, the form reader on top), so that a component never includes the form or the reader.
Run with the source tree's top folder; prints each upward include and exits 1 if there is one.
"""
import pathlib
import re
import sys

# What each folder may include besides itself. Plain C++ layers first; the Qt host and start-up
# on top. components/SysUtils.h (the error classes) lies beneath the decoder.
ALLOWED = {
    "components/jpeg": {"components/SysUtils"},
    "components": {"components/jpeg"},
    "logic": {"components", "components/jpeg"},
    "render": {"components", "components/jpeg"},
    "host": {"render", "components", "components/jpeg"},
    "qt": {"host", "render", "logic", "components", "components/jpeg"},
}

# The component layer from the ground up; a file may include only files at its level or below.
COMPONENT_ORDER = ["SysUtils", "Timers", "Classes", "Graphics", "PropValue", "Controls", "Platform", "TextCase",
                   "StdCtrls", "ExtCtrls", "Forms", "FormReader"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path: str) -> str:
    """The layer a project path belongs to: the longest ALLOWED key it lies in."""
    parts = pathlib.PurePosixPath(path).parts[:-1]
    for n in range(len(parts), 0, -1):
        key = "/".join(parts[:n])
        if key in ALLOWED:
            return key
    return "/".join(parts)


def allowed(src: str, dst: str) -> bool:
    a, b = folder_of(src), folder_of(dst)
    stem_b = pathlib.PurePosixPath(dst).stem
    if b == "components" and "components/SysUtils" in ALLOWED.get(a, ()) and stem_b == "SysUtils":
        return True
    if a != b:
        return b in ALLOWED.get(a, set())
    if a != "components":
        return True
    stem_a = pathlib.PurePosixPath(src).stem
    if stem_a not in COMPONENT_ORDER or stem_b not in COMPONENT_ORDER:
        return False  # a new file of the layer must be given its place above
    return COMPONENT_ORDER.index(stem_b) <= COMPONENT_ORDER.index(stem_a)


def main() -> int:
    top = pathlib.Path(sys.argv[1]).resolve()
    upward = []
    checked = 0
    files = sorted({f for layer in ALLOWED if (top / layer).is_dir() for f in (top / layer).rglob("*")
                    if f.suffix in (".h", ".cpp") and f.is_file()})
    for f in files:
        src = f.relative_to(top).as_posix()
        for dst in INCLUDE.findall(f.read_text(encoding="utf-8")):
            if not (top / dst).exists() and "/" not in dst:
                continue  # a header generated into the build folder
            checked += 1
            if not allowed(src, dst):
                upward.append(f"{src} includes {dst}")
    for line in upward:
        print("upward include:", line)
    print(f"{checked} includes checked, {len(upward)} upward")
    return 1 if upward or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
