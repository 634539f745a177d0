#!/usr/bin/python3
"""Drives Tovik's journal panel the way a screen reader does, over the accessibility bus.

Usage: notes_a11y.py COMMAND [ARG]
  status          the save-status text (every copy must agree)
  where NAME      the screen rectangle of the text field NAME: x y width height
  tab             the name of the tab whose page is on screen
  select NAME     selects the tab NAME
  note            the note editor's text
  tasks           one line per task row: "text|done" or "text|open"
  add TEXT        types TEXT into "New task" and presses "Add"
  delete N        presses "Delete task N"
  toggle N        toggles "Task N done"
Exits 1 with a message when the control is not found.
"""
import re
import sys

import pyatspi

STATUSES = {"Autosaved on this computer", "Saved locally", "Could not save", "Saving\u2026"}
# A file kept aside: "Changed elsewhere: kept as notes-todo.conflict-….json" and the like.
KEPT_ASIDE = re.compile(r"^[^:]+: kept as notes-todo\.(conflict|unreadable)-\d{8}-\d{6}(-\d+)?\.json$")


def is_status(name):
    return name in STATUSES or KEPT_ASIDE.match(name or "") is not None


def panel():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != "tovik":
            continue
        for window in app:
            if window is not None and window.name == "Tovik \u00b7 Notes & To-Dos":
                return window
    sys.exit("no journal panel on the accessibility bus")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(role, name):
    for node in walk(panel()):
        if node.getRoleName() == role and node.name == name:
            return node
    sys.exit(f"no {role} named {name!r}")


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "press", "Toggle", "toggle", "click"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    action.doAction(0)


def main(argv):
    command = argv[1]
    if command == "status":
        found = {n.name for n in walk(panel()) if n.getRoleName() == "label" and is_status(n.name)}
        if len(found) != 1:
            sys.exit(f"status lines disagree or are missing: {sorted(found)}")
        print(found.pop())
    elif command == "tab":
        # Tabs do not report which one is selected; the page on screen tells it.
        pages = {"Quick notes": "Notes", "Little quests": "To-Dos"}
        shown = [pages[n.name] for n in walk(panel())
                 if n.getRoleName() == "label" and n.name in pages and n.getState().contains(pyatspi.STATE_SHOWING)]
        if len(shown) != 1:
            sys.exit(f"pages on screen: {shown}")
        print(shown[0])
    elif command == "where":
        box = find("text", argv[2]).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
    elif command == "select":
        press(find("page tab", argv[2]))
    elif command == "note":
        sys.stdout.write(text_of(find("text", "Note")))
    elif command == "tasks":
        n = 1
        while True:
            box = [x for x in walk(panel()) if x.getRoleName() == "check box" and x.name == f"Task {n} done"]
            if not box:
                break
            done = box[0].getState().contains(pyatspi.STATE_CHECKED)
            print(text_of(find("text", f"Task {n}")) + ("|done" if done else "|open"))
            n += 1
    elif command == "add":
        find("text", "New task").queryEditableText().setTextContents(argv[2])
        press(find("push button", "Add"))
    elif command == "delete":
        press(find("push button", f"Delete task {argv[2]}"))
    elif command == "toggle":
        press(find("check box", f"Task {argv[2]} done"))
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main(sys.argv)
