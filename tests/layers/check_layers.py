# SPDX-License-Identifier: GPL-3.0-or-later
"""The layer graph of the whole tree, checked: every C++ include and every CMake link line points
down the layers, never up, never sideways from one host to another, never round in a circle.

LAYERS is the one table of the graph: each folder with the folders it stands on. A file belongs
to the longest folder of the table its path lies in, so a new file in a folder needs no edit here;
a file in no folder of the table is refused. A file may use its own folder and everything its
folder stands on, directly or through another folder. Inside the component layer the files are
stacked too (COMPONENT_STACK): a file uses only files at its level or below, and a new file of
the layer needs its place in the stack.

Includes are resolved as the compiler resolves them: a quoted name first next to the including
file, then (both forms) in the tree's top folder and the include folders the CMake files declare;
a name that resolves nowhere is a system or generated header, unless it starts with a folder of
the tree; the plain layers (PLAIN) take from outside only the standard library and
PLAIN_LIBRARIES. Link lines are every target_link_libraries of every CMakeLists.txt, the targets
a generator expression names and the values of a variable set in the same file included; a
target belongs to the folder of the CMake file that defines it (for a name defined in several
builds, the one of the linking file's build), and linking a target brings everything it links in
turn.

Run with the tree's top folder; prints each fault and exits 1 if there is one.
"""
import os
import pathlib
import posixpath
import re
import sys

# The folders and what each stands on. The plain C++ layers, then the three hosts (siblings:
# none stands on another), then what builds on them: the fixtures shared with the benchmarks,
# the fuzzers and the Wine tests' pixel comparer (testsupport); the tests (tests/ and each
# edition's own), the only folders that use tests/.
LAYERS = {
    "components": [],
    "logic": ["components"],
    "render": ["components"],
    "host": ["render"],
    "qt": ["host", "logic"],
    "win32": ["host", "logic"],
    "web": ["host", "logic"],
    "testsupport": ["render", "logic"],
    "bench": ["qt", "testsupport"],
    "fuzz": ["logic", "testsupport"],
    "win32/tools": ["render", "testsupport"],
    "tools": [],
    "packaging": [],
    "tests/support": [],
    "tests": ["qt", "testsupport", "tests/support"],
    "win32/tests": ["win32", "testsupport", "tests/support"],
    "web/tests": ["web", "testsupport", "tests/support"],
}
HOSTS = {"qt", "win32", "web"}
TESTS = {"tests", "win32/tests", "web/tests"}

# The plain C++ layers build for every edition, so what they include from outside the tree is the
# standard library (a lowercase name without extension, or one of C's headers) or a library
# that every edition builds with; never a toolkit's or a platform's header.
PLAIN = {"components", "logic", "render", "host", "testsupport"}
PLAIN_LIBRARIES = {"jpeglib.h", "png.h"}
C_HEADERS = {"assert.h", "ctype.h", "errno.h", "float.h", "inttypes.h", "limits.h", "locale.h", "math.h",
             "setjmp.h", "stdarg.h", "stddef.h", "stdint.h", "stdio.h", "stdlib.h", "string.h", "time.h",
             "uchar.h", "wchar.h", "wctype.h"}

# The component layer from the ground up: a file of components/ by its name without extension,
# or a subfolder ("jpeg/") whose files share one level.
COMPONENT_LAYER = "components"
COMPONENT_STACK = ["SysUtils", "jpeg/", "Timers", "Classes", "Graphics", "PropValue", "Controls", "Platform",
                   "TextCase", "StdCtrls", "ExtCtrls", "Forms", "FormReader"]

SOURCE_SUFFIXES = {".h", ".hh", ".hpp", ".c", ".cc", ".cpp", ".cxx", ".inc", ".ipp"}
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^">\n]+)[">]', re.MULTILINE)
CMAKE_COMMAND = re.compile(r"\b(add_library|add_executable|target_link_libraries|target_include_directories|set|list)\s*\(",
                           re.IGNORECASE)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE", "LINK_INTERFACE_LIBRARIES",
                 "debug", "optimized", "general"}
GENEX_NAME = re.compile(r"(?<![$\w])[A-Za-z_][\w.+-]*(?:::[\w.+-]+)*")
TOP_VARIABLES = ("${PROJECT_SOURCE_DIR}", "${CMAKE_SOURCE_DIR}", "${RGB_ROOT}", "${RGB_TOP}")
THIS_TABLE = "tests/layers/check_layers.py"


def stands_on(layer):
    """Every folder `layer` may use besides itself, through any chain of the table."""
    seen, todo = set(), list(LAYERS[layer])
    while todo:
        f = todo.pop()
        if f not in seen:
            seen.add(f)
            todo.extend(LAYERS[f])
    return seen


def table_faults():
    faults = []
    for layer, below in LAYERS.items():
        faults += [f"{THIS_TABLE}: {layer}/ stands on {b}/, which is no folder of the table" for b in below
                   if b not in LAYERS]
    if faults:
        return faults
    return [f"{THIS_TABLE}: {layer}/ stands on itself through the table" for layer in LAYERS if layer in stands_on(layer)]


def folder_layer(folder):
    """The longest folder of the table that holds `folder` (a path from the top), or None."""
    parts = pathlib.PurePosixPath(folder).parts if folder else ()
    for n in range(len(parts), 0, -1):
        key = "/".join(parts[:n])
        if key in LAYERS:
            return key
    return None


def layer_of(path):
    """The folder of the table a file (a path from the top) belongs to, or None."""
    return folder_layer(posixpath.dirname(path))


def skipped_dir(top, rel_dir, name):
    """Hidden folders, npm's packages and build folders (their generated sources are no layer's)."""
    if name.startswith(".") or name == "node_modules" or (rel_dir == "" and name.startswith("build")):
        return True
    return os.path.exists(os.path.join(top, rel_dir, name, "CMakeCache.txt"))


def files_read(top):
    """What the check reads (paths from the top): every C++ source and every CMakeLists.txt."""
    found = []
    for root, dirs, files in os.walk(top):
        rel_dir = os.path.relpath(root, top)
        rel_dir = "" if rel_dir == "." else pathlib.Path(rel_dir).as_posix()
        dirs[:] = sorted(d for d in dirs if not skipped_dir(top, rel_dir, d))
        for name in sorted(files):
            if name == "CMakeLists.txt" or os.path.splitext(name)[1] in SOURCE_SUFFIXES:
                found.append(f"{rel_dir}/{name}" if rel_dir else name)
    return found


# --- CMake files ---------------------------------------------------------------------------

def cmake_commands(text):
    """(command, arguments, line) of each command the check reads; comments and quotes respected."""
    out = []
    clean = []
    i, n, in_quote = 0, len(text), False
    while i < n:
        c = text[i]
        if in_quote:
            if c == "\\" and i + 1 < n:
                clean.append(text[i:i + 2])
                i += 2
                continue
            if c == '"':
                in_quote = False
        elif c == '"':
            in_quote = True
        elif c == "#":
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        clean.append(c)
        i += 1
    clean = "".join(clean)
    for m in CMAKE_COMMAND.finditer(clean):
        depth, j = 1, m.end()
        while j < len(clean) and depth:
            depth += {"(": 1, ")": -1}.get(clean[j], 0)
            j += 1
        args = re.findall(r'"(?:[^"\\]|\\.)*"|[^\s()]+', clean[m.end():j - 1])
        out.append((m.group(1).lower(), [a.strip('"') for a in args], clean.count("\n", 0, m.start()) + 1))
    return out


BUILD_TOPS = {"", "win32", "web"}


def expand(items, variables):
    """The items with each plain ${name} of a variable set in the same file replaced by its values
    (a variable of another file or a function's argument stays as it is)."""
    out = []
    for item in items:
        m = re.fullmatch(r"\$\{(\w+)\}", item)
        out += expand(variables[m.group(1)], {k: v for k, v in variables.items() if k != m.group(1)}) \
            if m and m.group(1) in variables else [item]
    return out


def build_of(path):
    """Which build reads a CMake file first: the Windows and web editions have top levels of
    their own, the rest is the desktop build's (and shared)."""
    first = pathlib.PurePosixPath(path).parts[0]
    return first if first in ("win32", "web") else "desktop"


class Targets:
    def __init__(self):
        self.defined = {}   # name -> [(folder of the CMake file, build)]
        self.links = []     # (CMake file, line, target, item)
        self.include_dirs = set()

    def read(self, top, cmake_file):
        folder = posixpath.dirname(cmake_file)
        text = (top / cmake_file).read_text(encoding="utf-8")
        variables = {}  # what set() and list(APPEND) give a name in this file
        for command, args, line in cmake_commands(text):
            if not args:
                continue
            if command == "set":
                values = []
                for a in args[1:]:
                    if a in ("CACHE", "PARENT_SCOPE"):
                        break
                    values.append(a)
                variables[args[0]] = values
                continue
            if command == "list":
                if args[0].upper() == "APPEND" and len(args) > 1:
                    variables.setdefault(args[1], []).extend(args[2:])
                continue
            if command in ("add_library", "add_executable"):
                if "IMPORTED" in args[1:] or "ALIAS" in args[1:] or "${" in args[0]:
                    continue
                self.defined.setdefault(args[0], []).append((folder, build_of(cmake_file)))
            elif command == "target_link_libraries":
                for item in expand(args[1:], variables):
                    if "$<" in item:
                        # A generator expression links what it names when its condition holds:
                        # every name in it that is a target is taken as linked.
                        self.links += [(cmake_file, line, args[0], name) for name in GENEX_NAME.findall(item)]
                        continue
                    if item in LINK_KEYWORDS or "${" in item or item.startswith("-"):
                        continue
                    self.links.append((cmake_file, line, args[0], item))
            elif command == "target_include_directories":
                for d in args[1:]:
                    for var in TOP_VARIABLES:
                        if d == var or d.startswith(var + "/"):
                            self.include_dirs.add(d[len(var) + 1:])
                    if d == "${CMAKE_CURRENT_SOURCE_DIR}" or d.startswith("${CMAKE_CURRENT_SOURCE_DIR}/"):
                        rest = d[len("${CMAKE_CURRENT_SOURCE_DIR}") + 1:]
                        self.include_dirs.add("/".join(p for p in (folder, rest) if p))

    def resolve(self, name, cmake_file):
        """The definitions a name in `cmake_file` means: its own build's, else any; [] if none."""
        defs = self.defined.get(name, [])
        own = [d for d in defs if d[1] == build_of(cmake_file)]
        return own or defs


def target_layer(node):
    """The layer of a target (name, folder of its CMake file, build). A target of a build's top
    CMake file (rgbcore: the component layer with the logic, for the tests) is a bundle of the
    layers it links, with no layer of its own."""
    return None if node[1] in BUILD_TOPS else folder_layer(node[1])


def link_faults(top, cmake_files):
    targets = Targets()
    for f in cmake_files:
        targets.read(top, f)
    # Each definition's links, by definition.
    edges = {}
    for cmake_file, line, target, item in targets.links:
        for src in targets.resolve(target, cmake_file) or [(posixpath.dirname(cmake_file), build_of(cmake_file))]:
            edges.setdefault((target,) + src, []).extend(
                ((item,) + dst, cmake_file, line) for dst in targets.resolve(item, cmake_file))

    reach_memo = {}

    def reach(node, path=()):
        """The layers a target brings: its own folder's and all it links in turn."""
        if node in reach_memo:
            return reach_memo[node]
        if node in path:
            return set()
        layer = target_layer(node)
        out = {layer} if layer else set()
        for dst, _, _ in edges.get(node, []):
            out |= reach(dst, path + (node,))
        reach_memo[node] = out
        return out

    faults = []
    for node, outs in sorted(edges.items()):
        layer = target_layer(node)
        if layer is None:
            continue  # a bundle of layers for the tests; what links it is checked
        allowed = stands_on(layer) | {layer}
        for dst, cmake_file, line in outs:
            beyond = sorted(reach(dst) - allowed)
            if beyond:
                faults.append(f"{cmake_file}:{line}: {node[0]} links {dst[0]}, which brings "
                              + ", ".join(b + "/" for b in beyond) + ": " + describe(layer, beyond[0]))
    graph = {n: [d for d, _, _ in outs] for n, outs in edges.items()}
    for circle in circles(graph):
        faults.append("circle of links: " + " -> ".join(f"{n[0]} ({n[1] or '.'}/)" for n in circle))
    return faults, sorted(targets.include_dirs)


# --- Includes ------------------------------------------------------------------------------

def describe(layer, other):
    if layer in HOSTS and other in HOSTS:
        return "the hosts are siblings, none uses another"
    if (other in TESTS or other == "tests/support") and layer not in TESTS:
        return "only tests use tests/"
    below = sorted(stands_on(layer))
    return f"{layer}/ stands on " + (", ".join(b + "/" for b in below) if below else "nothing") + f", not on {other}/"


def stack_level(path):
    """The place of a file of the component layer in COMPONENT_STACK, or None."""
    rel = pathlib.PurePosixPath(path).relative_to(COMPONENT_LAYER)
    key = rel.parts[0] + "/" if len(rel.parts) > 1 else rel.stem
    return COMPONENT_STACK.index(key) if key in COMPONENT_STACK else None


def plain_header(name):
    """Whether a header from outside the tree is one every edition has."""
    return re.fullmatch(r"[a-z_]+", name) is not None or name in C_HEADERS or name in PLAIN_LIBRARIES


def resolve_include(top, src, form, name, include_dirs, files):
    """The tree's file an include names (a path from the top), or None for one outside the tree."""
    dirs = ([posixpath.dirname(src)] if form == '"' else []) + [""] + include_dirs
    for d in dirs:
        candidate = os.path.normpath(os.path.join(d, name)).replace(os.sep, "/")
        if candidate in files:
            return candidate
    return None


def circles(graph):
    """Each circle of the graph (node -> [nodes]) as a list of nodes ending where it starts."""
    index, low, stack, on_stack, found, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in graph.get(v, []):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1 or v in graph.get(v, []):
                found.append(path_round(graph, set(group), min(group)))

    sys.setrecursionlimit(max(10000, sys.getrecursionlimit()))
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def path_round(graph, group, start):
    """One way from `start` back to itself inside the group (breadth first: the shortest)."""
    previous, todo = {start: None}, [start]
    while todo:
        v = todo.pop(0)
        for w in sorted(graph.get(v, [])):
            if w == start:
                way = [v]
                while previous[way[-1]] is not None:
                    way.append(previous[way[-1]])
                return list(reversed(way)) + [start]
            if w in group and w not in previous:
                previous[w] = v
                todo.append(w)
    return [start, start]


def include_faults(top, sources, include_dirs):
    files = set(sources)
    tree_folders = {pathlib.PurePosixPath(f).parts[0] for f in sources if "/" in f}
    faults, graph, checked = [], {}, 0
    for src in sources:
        layer = layer_of(src)
        if layer is None:
            faults.append(f"{src}: lies in no folder of the layer table (LAYERS in {THIS_TABLE})")
            continue
        if layer == COMPONENT_LAYER and stack_level(src) is None:
            faults.append(f"{src} has no place in the component layer's stack: give it one in COMPONENT_STACK "
                          f"({THIS_TABLE}), above what it includes and below what includes it")
        text = (top / src).read_text(encoding="utf-8", errors="replace")
        for m in INCLUDE.finditer(text):
            form, name = m.group(1), m.group(2).strip()
            line = text.count("\n", 0, m.start()) + 1
            dst = resolve_include(top, src, form, name, include_dirs, files)
            if dst is None:
                if "/" in name and name.split("/")[0] in tree_folders:
                    faults.append(f"{src}:{line}: includes {name}, which names no file of the tree")
                elif layer in PLAIN and not plain_header(name):
                    faults.append(f"{src}:{line}: includes {name}: {layer}/ is plain C++, outside the tree "
                                  "it includes the standard library and " + ", ".join(sorted(PLAIN_LIBRARIES))
                                  + f" only (PLAIN_LIBRARIES in {THIS_TABLE})")
                continue
            checked += 1
            graph.setdefault(src, []).append(dst)
            other = layer_of(dst)
            if other is None:
                continue  # reported as a file of its own
            where = f"{src}:{line}: includes {dst}: "
            if other != layer:
                if other not in stands_on(layer):
                    faults.append(where + describe(layer, other))
            elif layer == COMPONENT_LAYER:
                a, b = stack_level(src), stack_level(dst)
                if a is not None and b is not None and b > a:
                    faults.append(where + f"in the component layer's stack {COMPONENT_STACK[a]} lies below "
                                  f"{COMPONENT_STACK[b]} ({THIS_TABLE})")
    for circle in circles(graph):
        faults.append("circle of includes: " + " -> ".join(circle))
    return faults, checked


def check(top):
    """(faults, includes checked) for the tree at `top`."""
    top = pathlib.Path(top).resolve()
    faults = table_faults()
    if faults:
        return faults, 0
    read = files_read(top)
    present = {posixpath.dirname(f) for f in read}
    faults += [f"{THIS_TABLE}: {layer}/ holds nothing the check reads" for layer in LAYERS
               if not any(p == layer or p.startswith(layer + "/") for p in present)]
    link, include_dirs = link_faults(top, [f for f in read if f.endswith("CMakeLists.txt")])
    inc, checked = include_faults(top, [f for f in read if not f.endswith("CMakeLists.txt")], include_dirs)
    return faults + inc + link, checked


def main(argv):
    if len(argv) != 2:
        print(f"usage: {argv[0]} <top folder of the tree>", file=sys.stderr)
        return 2
    if not pathlib.Path(argv[1]).is_dir():
        print(f"{argv[1]}: no such folder", file=sys.stderr)
        return 2
    faults, checked = check(argv[1])
    for fault in faults:
        print(fault)
    print(f"{checked} includes checked, {len(faults)} faults")
    return 1 if faults or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
