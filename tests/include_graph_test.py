#!/usr/bin/env python3
"""Checks how the folders under Tovik/ include each other. The folder is the library:

  a. core/ (tovik_core) includes only core/ and no QtGui or QtWidgets header, nor any header
     that is not QtCore's, nlohmann's or the standard library's among Qt's modules.
  b. platform/ (tovik_platform) includes only core/ and platform/.
  c. ui/ (tovik_ui) includes core/, platform/ and ui/; only ui/app/ (and main.cpp) includes
     ui/app/: the windows do not know the controller that drives them.
  d. The graph of folders by project includes has no cycle.
  e. X11 headers (<xcb/...>, <X11/...>) are included only under platform/x11/, and
     platform/x11/ headers only from platform/.
  f. A folder's internals (INTERNALS below) are included only from their own folder.
  g. Every source in a library's folder is named in that folder's CMakeLists.txt.
  h. Every include is written relative to Tovik/ (no "../", no bare name of a neighbour).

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
    "ui/owl/petimageview.h",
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


def library_of(rel):
    """The library a file under Tovik/ belongs to, by its first folder ("" for main.cpp)."""
    first = rel.split("/", 1)[0]
    return first if "/" in rel else ""


# Which libraries each may include.
MAY_INCLUDE = {
    "core": {"core"},
    "platform": {"core", "platform"},
    "ui": {"core", "platform", "ui"},
    "": {"core", "platform", "ui"},
}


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
    problems = []

    # Project includes resolved to files: (from, to, line); h. their spelling.
    links = []
    for rel, includes in files.items():
        for quoted, name, line in includes:
            if not quoted:
                continue
            target = resolve(rel, name, files)
            if target:
                links.append((rel, target, line))
                if name != target:
                    problems.append("include not written from Tovik/: %s:%d includes \"%s\" (write \"%s\")"
                                    % (rel, line, name, target))

    # a, b, c. Libraries by folder.
    for src, dst, line in links:
        a, b = library_of(src), library_of(dst)
        if b not in MAY_INCLUDE.get(a, set()):
            problems.append("%s/ may not include %s/: %s:%d includes %s" % (a or "main.cpp", b, src, line, dst))
        if dst.startswith("ui/app/") and not (src.startswith("ui/app/") or src == "main.cpp"):
            problems.append("only ui/app/ knows the controller: %s:%d includes %s" % (src, line, dst))
    for rel in sorted(f for f in files if library_of(f) == "core"):
        for quoted, name, line in files[rel]:
            if not quoted:
                module = gui_module(name, qt_dirs)
                if module:
                    problems.append("core/ includes a %s header: %s:%d includes <%s>" % (module, rel, line, name))

    # d. Folder graph.
    edges = {}
    for src, dst, line in links:
        a, b = folder_of(src), folder_of(dst)
        if a and b and a != b:
            edges.setdefault(a, {}).setdefault(b, "%s:%d includes %s" % (src, line, dst))
    cycle = find_cycle(edges)
    if cycle:
        steps = ["  %s -> %s (%s)" % (a, b, edges[a][b]) for a, b in zip(cycle, cycle[1:])]
        problems.append("folder cycle: %s\n%s" % (" -> ".join(cycle), "\n".join(steps)))

    # e. X11 only in platform/x11/.
    for rel, includes in files.items():
        for quoted, name, line in includes:
            if not quoted and name.startswith(X11_PREFIXES) and not rel.startswith("platform/x11/"):
                problems.append("X11 header outside platform/x11/: %s:%d includes <%s>" % (rel, line, name))
    for src, dst, line in links:
        if dst.startswith("platform/x11/") and not src.startswith("platform/"):
            problems.append("platform/x11/ header outside platform/: %s:%d includes %s" % (src, line, dst))

    # f. Internals stay in their folder.
    for src, dst, line in links:
        if dst in INTERNALS and folder_of(src) != folder_of(dst):
            problems.append("%s is internal to %s/: %s:%d includes it" % (dst, folder_of(dst), src, line))

    # g. Each library's CMake list names the sources of its folder.
    for library in ("core", "platform", "ui"):
        listing = os.path.join(tovik, library, "CMakeLists.txt")
        if not os.path.exists(listing):
            problems.append("no %s" % os.path.relpath(listing, root))
            continue
        with open(listing, encoding="utf-8") as f:
            named = set(re.findall(r"[A-Za-z0-9_/]+\.(?:cpp|h)\b", f.read()))
        for rel in sorted(files):
            if library_of(rel) == library and rel[len(library) + 1:] not in named:
                problems.append("%s is not named in Tovik/%s/CMakeLists.txt" % (rel, library))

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
    print("ok: %d files in %d folders: libraries by folder, a widget-free core, no folder cycle, "
          "X11 only in platform/x11/, no folder's internals included elsewhere" % (count, len(folders)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
