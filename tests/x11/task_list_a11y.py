#!/usr/bin/python3
"""Reads and drives the journal's task list over the accessibility bus, cheaply enough for a
list of a thousand tasks: the list is found once through its first row, and row N through the
number of rows in each block, never by walking every row.

Usage: task_list_a11y.py COMMAND [ARG]
  count           the number of task rows
  row N           row N as "text|done|open x y width height" (the text field's screen box)
  names N         the accessible names of row N's check box, field and button, one a line
  button N        the screen box of row N's Delete button: x y width height
  view            the screen box of the list's visible area: x y width height
  add TEXT        types TEXT into "New task" and presses "Add"
  delete N        presses "Delete task N"
  toggle N        toggles "Task N done"
Exits 1 with a message when the control is not found.
"""
import sys

import pyatspi

from a11y import journal_panel as panel, press_node as press  # the same panel, pressed the same way


def first(node, test, depth=0):
    """Depth first, the first node that passes `test`. The entry field and its button come
    before the list, and the first row first in the list: none of these walks every row."""
    if test(node):
        return node
    if depth > 14:
        return None
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        found = first(child, test, depth + 1)
        if found is not None:
            return found
    return None


def named(role, name):
    return lambda n: n.getRoleName() == role and n.name == name


def rows_container():
    check = first(panel(), named("check box", "Task 1 done"))
    if check is None:
        return None
    return check.parent.parent.parent  # row, block, list


def row(n):
    container = rows_container()
    if container is None:
        sys.exit("no task rows")
    index = n - 1
    for b in range(container.childCount):
        block = container.getChildAtIndex(b)
        if index < block.childCount:
            controls = {c.getRoleName(): c for c in block.getChildAtIndex(index)}
            if controls.get("check box") is None or controls["check box"].name != f"Task {n} done":
                sys.exit(f"row {n} is named {controls.get('check box') and controls['check box'].name!r}")
            return controls
        index -= block.childCount
    sys.exit(f"no row {n}")


def box(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return f"{e.x} {e.y} {e.width} {e.height}"


def main(argv):
    command = argv[1]
    if command == "count":
        container = rows_container()
        print(0 if container is None else sum(container.getChildAtIndex(b).childCount
                                               for b in range(container.childCount)))
    elif command == "row":
        controls = row(int(argv[2]))
        text = controls["text"].queryText()
        done = controls["check box"].getState().contains(pyatspi.STATE_CHECKED)
        print(text.getText(0, text.characterCount) + ("|done" if done else "|open"), box(controls["text"]))
    elif command == "names":
        controls = row(int(argv[2]))
        for role in ("check box", "text", "push button"):
            print(controls[role].name)
    elif command == "button":
        print(box(row(int(argv[2]))["push button"]))
    elif command == "view":
        print(box(rows_container().parent))  # the scroll area's viewport
    elif command == "add":
        p = panel()
        first(p, named("text", "New task")).queryEditableText().setTextContents(argv[2])
        press(first(p, named("push button", "Add")))
    elif command == "delete":
        press(row(int(argv[2]))["push button"])
    elif command == "toggle":
        press(row(int(argv[2]))["check box"])
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main(sys.argv)
