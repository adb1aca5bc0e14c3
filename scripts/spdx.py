#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Licence lines of the source tree.

    scripts/spdx.py          adds an SPDX-License-Identifier line to every tracked source,
                             script, CMake, build and manual file that has none (again and
                             again: a file that has one is left alone)
    scripts/spdx.py --check  fails when such a file has none, or when `reuse lint` (Debian
                             package reuse) finds the tree not compliant

Files that cannot hold a comment (pictures, form descriptions, fuzzing seeds, JSON, Debian's
changelog and copyright formats) get their licence from .reuse/dep5, as does every file's
copyright."""
import fnmatch
import os
import subprocess
import sys

PROGRAM = "GPL-3.0-or-later"

# (patterns on the path, comment form, licence); the first row that matches decides.
RULES = [
    (["LICENSE", "LICENSES/*", ".reuse/*"], None, None),
    (["*.metainfo.xml", "*.metainfo.xml.in"], "<!-- {} -->", "FSFAP"),
    (["*.c", "*.cc", "*.cpp", "*.h", "*.hpp", "*.js", "*.mjs", "*.cjs", "*.ts"], "// {}", PROGRAM),
    (["*.css"], "/* {} */", PROGRAM),
    (["*.html", "*.xml", "*.xml.in", "*.svg"], "<!-- {} -->", PROGRAM),
    (["*.sh", "*.py", "*.cmake", "*CMakeLists.txt", "*.cmake.in", "*.desktop", "*.desktop.in", "*.dict",
      "*.supp", "*-suppressions.txt", ".gitignore", "*/.gitignore", ".ci/*", "*.toml", "*.yml", "*.yaml",
      "*.ps1", "*.bat.in"], "# {}", PROGRAM),
    (["*.1", "*.1.in"], '.\\" {}', PROGRAM),
]
# First lines that must stay first: the line goes right after them.
KEEP_FIRST = ("#!", "<?xml", "<!DOCTYPE", "<!doctype")


def rule_for(path):
    for patterns, comment, licence in RULES:
        if any(fnmatch.fnmatchcase(path, p) for p in patterns):
            return comment, licence
    return None, None


def has_line(text):
    return any("SPDX-License-Identifier:" in line for line in text.splitlines()[:5])


def tracked(top):
    out = subprocess.run(["git", "-C", top, "ls-files", "-z"], check=True, capture_output=True).stdout
    return [p for p in out.decode().split("\0") if p and os.path.isfile(os.path.join(top, p))]


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit(__doc__)
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    missing = []
    for path in tracked(top):
        comment, licence = rule_for(path)
        if comment is None:
            continue
        full = os.path.join(top, path)
        with open(full, encoding="utf-8", newline="") as f:
            text = f.read()
        if has_line(text):
            continue
        missing.append(path)
        if check:
            continue
        eol = "\r\n" if "\r\n" in text.split("\n", 1)[0] + "\n" else "\n"
        line = comment.format("SPDX-License-Identifier: " + licence) + eol
        lines = text.splitlines(keepends=True)
        at = 1 if lines and lines[0].startswith(KEEP_FIRST) else 0
        lines.insert(at, line)
        with open(full, "w", encoding="utf-8", newline="") as f:
            f.write("".join(lines))
    if not check:
        print(f"spdx: {len(missing)} files given a licence line")
        return
    for path in missing:
        print(f"spdx: no SPDX-License-Identifier line in {path}")
    try:
        lint = subprocess.run(["reuse", "--root", top, "lint"], capture_output=True, text=True)
    except FileNotFoundError:
        sys.exit("spdx: reuse is not installed (Debian package reuse)")
    if lint.returncode != 0:
        print(lint.stdout + lint.stderr)
    print(f"spdx: {len(missing)} files without a licence line; reuse lint {'passed' if lint.returncode == 0 else 'failed'}")
    sys.exit(1 if missing or lint.returncode != 0 else 0)


if __name__ == "__main__":
    main()
