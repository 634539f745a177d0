#!/usr/bin/env python3
"""Checks how the folders under Tovik/ include each other.

  a. The graph of folders by project includes has no cycle (platform/x11 is a folder of its
     own: it may include platform/, not the other way round).
  b. X11 headers (<xcb/...>, <X11/...>) are included only under platform/x11/.
  c. platform/x11/ headers are included only from platform/ (platform/x11/ among it).
  d. tovik_core's sources, and every project header they reach, include no QtGui or
     QtWidgets header and no header of a tovik_ui source.
  e. A folder's internals (INTERNALS below) are included only from their own folder.

Usage: include_graph_test.py [SOURCE_ROOT] [--qt-include DIR ...]
SOURCE_ROOT is the folder holding Tovik/ (default: this file's parent's parent). Qt's
include folders tell which module a <QClass> header belongs to; without them the usual
system places are searched. Prints each violation and exits 1 when there is one.
"""

import argparse
import glob
import os
import re
import sys

# Headers that belong to their folder alone: other folders reach it through its public class.
INTERNALS = {
    "petwindow/petimageview.h",
}

X11_PREFIXES = ("xcb/", "X11/")
GUI_MODULES = ("QtGui", "QtWidgets", "QtOpenGL", "QtOpenGLWidgets", "QtSvg", "QtSvgWidgets")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def read_sources(tovik):
    """{path relative to Tovik/: [(is_quoted, included name, line number)]} of every .h/.cpp."""
    files = {}
    for path in sorted(glob.glob(os.path.join(tovik, "**", "*.h"), recursive=True)
                       + glob.glob(os.path.join(tovik, "**", "*.cpp"), recursive=True)):
        rel = os.path.relpath(path, tovik).replace(os.sep, "/")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        files[rel] = [(m.group(1) == '"', m.group(2), text.count("\n", 0, m.start()) + 1)
                      for m in INCLUDE.finditer(text)]
    return files


def resolve(including, name, files):
    """The project file a quoted include names (relative to Tovik/), or None (generated files)."""
    here = os.path.dirname(including)
    for candidate in (os.path.normpath(os.path.join(here, name)), os.path.normpath(name)):
        candidate = candidate.replace(os.sep, "/")
        if candidate in files:
            return candidate
    return None


def folder_of(rel):
    return os.path.dirname(rel)


def library_sources(cmake_text, target):
    """The files listed for `target` in add_library(...) and target_sources(...) in Tovik/CMakeLists.txt."""
    found = []
    pattern = re.compile(r"\b(add_library|target_sources)\(\s*" + re.escape(target) + r"\b([^)]*)\)", re.DOTALL)
    for m in pattern.finditer(cmake_text):
        for word in m.group(2).split():
            if word.endswith((".cpp", ".h")):
                found.append(word)
    return found


def qt_include_dirs(given):
    if given:
        return given
    return sorted(set(glob.glob("/usr/include/*/qt6") + glob.glob("/usr/include/qt6")))


def gui_module(name, qt_dirs):
    """The Qt widget or GUI module an angle include belongs to, or None."""
    if name.startswith("qpa/"):
        return "QtGui"
    first = name.split("/", 1)[0]
    if "/" in name:
        return first if first in GUI_MODULES else None
    if not re.fullmatch(r"Q[A-Za-z0-9]+", name):
        return None
    for qt in qt_dirs:
        if os.path.exists(os.path.join(qt, "QtCore", name)):
            return None
    for qt in qt_dirs:
        for module in GUI_MODULES:
            if os.path.exists(os.path.join(qt, module, name)):
                return module
    return None


def find_cycle(edges):
    """One cycle of the directed graph {node: {node: why}} as a list of nodes, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                cycle = visit(nxt)
                if cycle:
                    return cycle
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def check(root, qt_dirs):
    tovik = os.path.join(root, "Tovik")
    files = read_sources(tovik)
    with open(os.path.join(tovik, "CMakeLists.txt"), encoding="utf-8") as f:
        cmake_text = f.read()
    problems = []

    # Project includes resolved to files: (from, to, line).
    links = []
    for rel, includes in files.items():
        for quoted, name, line in includes:
            if quoted:
                target = resolve(rel, name, files)
                if target:
                    links.append((rel, target, line))

    # a. Folder graph.
    edges = {}
    for src, dst, line in links:
        a, b = folder_of(src), folder_of(dst)
        if a and b and a != b:
            edges.setdefault(a, {}).setdefault(b, "%s:%d includes %s" % (src, line, dst))
    cycle = find_cycle(edges)
    if cycle:
        steps = ["  %s -> %s (%s)" % (a, b, edges[a][b]) for a, b in zip(cycle, cycle[1:])]
        problems.append("folder cycle: %s\n%s" % (" -> ".join(cycle), "\n".join(steps)))

    # b. X11 headers only in platform/x11/.
    for rel, includes in files.items():
        for quoted, name, line in includes:
            if not quoted and name.startswith(X11_PREFIXES) and not rel.startswith("platform/x11/"):
                problems.append("X11 header outside platform/x11/: %s:%d includes <%s>" % (rel, line, name))

    # c. platform/x11/ headers only from platform/.
    for src, dst, line in links:
        if dst.startswith("platform/x11/") and not src.startswith("platform/"):
            problems.append("platform/x11/ header outside platform/: %s:%d includes %s" % (src, line, dst))

    # d. tovik_core stays free of the GUI modules and of tovik_ui's headers.
    core = [s for s in library_sources(cmake_text, "tovik_core") if s in files]
    ui_headers = {s for s in library_sources(cmake_text, "tovik_ui") if s.endswith(".h")}
    if not core:
        problems.append("no tovik_core sources found in Tovik/CMakeLists.txt")
    reached, queue = set(core), list(core)
    while queue:
        rel = queue.pop()
        for src, dst, _ in links:
            if src == rel and dst not in reached and dst not in ui_headers:
                reached.add(dst)
                queue.append(dst)
    for rel in sorted(reached):
        for quoted, name, line in files[rel]:
            if quoted:
                target = resolve(rel, name, files)
                if target in ui_headers:
                    problems.append("tovik_core file includes a tovik_ui header: %s:%d includes %s" % (rel, line, target))
            else:
                module = gui_module(name, qt_dirs)
                if module:
                    problems.append("tovik_core file includes a %s header: %s:%d includes <%s>" % (module, rel, line, name))

    # e. Internals stay in their folder.
    for src, dst, line in links:
        if dst in INTERNALS and folder_of(src) != folder_of(dst):
            problems.append("%s is internal to %s/: %s:%d includes it" % (dst, folder_of(dst), src, line))

    return problems, len(files), {folder_of(rel) for rel in files if folder_of(rel)}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("root", nargs="?", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--qt-include", action="append", default=[])
    a = parser.parse_args(argv)
    qt_dirs = qt_include_dirs([d for d in a.qt_include if d])
    if not any(os.path.isdir(os.path.join(d, "QtCore")) for d in qt_dirs):
        print("FAIL: no Qt include folder found (give --qt-include)")
        return 1
    problems, count, folders = check(a.root, qt_dirs)
    for p in problems:
        print("FAIL: " + p)
    if problems:
        print("%d problem(s) in the includes of %d files" % (len(problems), count))
        return 1
    print("ok: %d files in %d folders: no folder cycle, X11 only in platform/x11/, a widget-free core, "
          "no folder's internals included elsewhere" % (count, len(folders)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
