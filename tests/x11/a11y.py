#!/usr/bin/python3
"""Drives Tovik through the accessibility bus, as a screen reader would.

Run with Debian's /usr/bin/python3 (it has python3-pyatspi) inside a session started by
xs_start_a11y (tests/x11/xsession.sh). Controls are found by their accessible name in the
application named "tovik" (any case), optionally only inside the window titled --window.

Commands (exit status 0 on success, 1 when the control is missing or the check fails):
  apps                      list the applications on the bus (one name a line)
  windows                   list Tovik's top-level windows: role, showing, title
  names                     list every object: depth-indented role and name
  unnamed                   list the controls (buttons, fields, sliders, pop-ups) without a
                            name; fails when there is one
  find NAME                 succeeds when a showing control named NAME exists
  press NAME                performs the control's default action (a click)
  text NAME                 prints a field's or label's text
  set-text NAME TEXT        replaces a field's text (as pasting would; no Return)
  value NAME                prints a slider's current value
  set-value NAME VALUE      sets a slider's value
  focus NAME                gives the control the keyboard focus
  describe NAME             prints role, name, description, states of the control
  extents NAME              prints the control's screen rectangle: x y width height
  label-with DESCRIPTION    prints the text of the label whose description is DESCRIPTION
  watch-names SECONDS       prints "ready" once listening, then "role<TAB>name" for each change
                            of an accessible name in Tovik that a screen reader hears about,
                            for SECONDS seconds

Options: --app NAME (default tovik), --window TITLE, --timeout SECONDS (default 5: how long to
wait for the application and the control to appear).

The journal panel's own commands (no options; they look once and exit 1 with a message when
the panel or the control is missing):
  status                    the save-status text (every copy must agree)
  where NAME                the screen rectangle of the text field NAME: x y width height
  tab                       the name of the tab whose page is on screen
  select NAME               selects the tab NAME
  note                      the note editor's text
  tasks                     one line per task row: "text|done" or "text|open"
  add TEXT                  types TEXT into "New task" and presses "Add"
  delete N                  presses "Delete task N"
  toggle N                  toggles "Task N done"

As a module: app(), find(name), press(name), text(name), set_text(name, text), value(name),
set_value(name, value), focus(name), extents(name), names(), unnamed_controls(), label_with(d);
for the journal journal_panel(), journal_find(role, name), press_node(node).
"""

import argparse
import re
import sys
import time

import pyatspi

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_COMBO_BOX,
}


class NotFound(Exception):
    pass


def _safe(fn, default=None):
    try:
        return fn()
    except Exception:  # a dying object or a missing interface
        return default


def _retry(fn, timeout):
    deadline = time.monotonic() + timeout
    while True:
        try:
            return fn()
        except NotFound:
            if time.monotonic() >= deadline:
                raise
            time.sleep(0.1)


def app(name="tovik", timeout=5.0):
    """The application on the bus whose name is `name` (case-insensitive)."""

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(_safe(lambda: desktop.childCount, 0)):
            candidate = _safe(lambda: desktop.getChildAtIndex(i))
            if candidate is not None and (_safe(lambda: candidate.name, "") or "").lower() == name.lower():
                return candidate
        raise NotFound("no application named %r" % name)

    return _retry(look, timeout)


def showing(acc):
    states = _safe(acc.getState)
    return states is not None and states.contains(pyatspi.STATE_SHOWING)


def _walk(acc, depth=0):
    yield acc, depth
    for i in range(_safe(lambda: acc.childCount, 0)):
        child = _safe(lambda: acc.getChildAtIndex(i))
        if child is not None:
            yield from _walk(child, depth + 1)


def windows(application):
    """The application's top-level windows."""
    return [w for w in (_safe(lambda i=i: application.getChildAtIndex(i))
                        for i in range(_safe(lambda: application.childCount, 0))) if w is not None]


def _roots(application, window):
    if window is None:
        return [application]
    found = [w for w in windows(application) if _safe(lambda w=w: w.name) == window]
    if not found:
        raise NotFound("no window titled %r" % window)
    shown = [w for w in found if showing(w)]
    return shown or found


def find(name, window=None, app_name="tovik", timeout=5.0, role=None):
    """The showing object named `name`, a control rather than a caption of the same name."""

    def look():
        matches = []
        for root in _roots(app(app_name, timeout), window):
            for acc, _ in _walk(root):
                if _safe(lambda: acc.name) == name and (role is None or _safe(acc.getRole) == role):
                    matches.append(acc)
        shown = [m for m in matches if showing(m)]
        # A caption often bears its control's name: the control comes first.
        shown.sort(key=lambda m: 0 if _safe(m.getRole) in CONTROL_ROLES else 1)
        if shown:
            return shown[0]
        raise NotFound("no showing control named %r" % name)

    return _retry(look, timeout)


def press_node(acc):
    """Performs the object's default action: a press, a toggle or a click."""
    action = acc.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for wanted in ("press", "toggle", "click", "activate"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    action.doAction(0)


def press(name, **kw):
    press_node(find(name, **kw))


def text(name, **kw):
    acc = find(name, **kw)
    t = _safe(acc.queryText)
    if t is not None:
        return t.getText(0, -1)
    return acc.name


def set_text(name, value, **kw):
    acc = find(name, **kw)
    if not acc.queryEditableText().setTextContents(value):
        raise RuntimeError("the field %r refused the text" % name)


def value(name, **kw):
    return find(name, **kw).queryValue().currentValue


def set_value(name, new_value, **kw):
    find(name, **kw).queryValue().currentValue = float(new_value)


def focus(name, **kw):
    if not find(name, **kw).queryComponent().grabFocus():
        raise RuntimeError("the control %r did not take the focus" % name)


def extents(name, **kw):
    """The control's rectangle on the screen as (x, y, width, height)."""
    box = find(name, **kw).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def names(window=None, app_name="tovik", timeout=5.0):
    """(depth, role name, name, showing) of every object."""
    out = []
    for root in _roots(app(app_name, timeout), window):
        for acc, depth in _walk(root):
            out.append((depth, _safe(acc.getRoleName, "?"), _safe(lambda: acc.name, ""), showing(acc)))
    return out


def unnamed_controls(window=None, app_name="tovik", timeout=5.0):
    """(role name, description) of every showing control without a name."""
    out = []
    for root in _roots(app(app_name, timeout), window):
        for acc, _ in _walk(root):
            if _safe(acc.getRole) in CONTROL_ROLES and showing(acc) and not _safe(lambda: acc.name, ""):
                out.append((_safe(acc.getRoleName, "?"), _safe(lambda: acc.description, "")))
    return out


def label_with(description, **kw):
    """The text of the showing object whose accessible description is `description`."""
    window = kw.get("window")

    def look():
        for root in _roots(app(kw.get("app_name", "tovik"), kw.get("timeout", 5.0)), window):
            for acc, _ in _walk(root):
                if _safe(lambda: acc.description) == description and showing(acc):
                    t = _safe(acc.queryText)
                    return t.getText(0, -1) if t is not None else acc.name
        raise NotFound("nothing described as %r" % description)

    return _retry(look, kw.get("timeout", 5.0))


def watch_names(seconds, app_name="tovik"):
    """Prints each accessible-name change event of the application, flushing every line."""
    from gi.repository import GLib

    def changed(event):
        source = event.source
        owner = _safe(lambda: source.getApplication().name, "") or ""
        if owner.lower() == app_name.lower():
            print("%s\t%s" % (_safe(source.getRoleName, "?"), _safe(lambda: source.name, "")), flush=True)

    pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name")
    # One call to the application after registering: the bus delivers the registration's
    # notice to it before this call, so it sends the events from now on.
    _safe(lambda: app(app_name).childCount)
    print("ready", flush=True)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()


JOURNAL_TITLE = "Tovik \u00b7 Notes & To-Dos"
STATUSES = {"Autosaved on this computer", "Saved locally", "Could not save", "Saving\u2026"}
# A file kept aside: "Changed elsewhere: kept as notes-todo.conflict-….json" and the like.
KEPT_ASIDE = re.compile(r"^[^:]+: kept as notes-todo\.(conflict|unreadable)-\d{8}-\d{6}(-\d+)?\.json$")


def is_status(name):
    return name in STATUSES or KEPT_ASIDE.match(name or "") is not None


def journal_panel():
    """The journal's window on the bus, looked for once; exits when there is none."""
    try:
        return _roots(app("tovik", timeout=0), JOURNAL_TITLE)[0]
    except NotFound:
        sys.exit("no journal panel on the accessibility bus")


def _journal_objects():
    return [acc for acc, _ in _walk(journal_panel())]


def journal_find(role, name):
    """The journal's object of role name `role` named `name`, shown or not; exits when missing."""
    for acc in _journal_objects():
        if _safe(acc.getRoleName) == role and _safe(lambda: acc.name) == name:
            return acc
    sys.exit(f"no {role} named {name!r}")


def _text_of(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def journal(command, args):
    """Runs one of the journal panel's commands."""
    need = {"status": 0, "tab": 0, "note": 0, "tasks": 0, "where": 1, "select": 1, "add": 1, "delete": 1, "toggle": 1}
    if len(args) != need[command]:
        sys.exit("%s takes %d argument(s)" % (command, need[command]))
    if command == "status":
        found = {_safe(lambda: n.name) for n in _journal_objects()
                 if _safe(n.getRoleName) == "label" and is_status(_safe(lambda: n.name))}
        if len(found) != 1:
            sys.exit(f"status lines disagree or are missing: {sorted(found)}")
        print(found.pop())
    elif command == "tab":
        # Tabs do not report which one is selected; the page on screen tells it.
        pages = {"Quick notes": "Notes", "Little quests": "To-Dos"}
        shown = [pages[n.name] for n in _journal_objects()
                 if _safe(n.getRoleName) == "label" and _safe(lambda: n.name) in pages and showing(n)]
        if len(shown) != 1:
            sys.exit(f"pages on screen: {shown}")
        print(shown[0])
    elif command == "where":
        box = journal_find("text", args[0]).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
    elif command == "select":
        press_node(journal_find("page tab", args[0]))
    elif command == "note":
        sys.stdout.write(_text_of(journal_find("text", "Note")))
    elif command == "tasks":
        n = 1
        objects = _journal_objects()
        while True:
            box = [x for x in objects if _safe(x.getRoleName) == "check box" and _safe(lambda: x.name) == f"Task {n} done"]
            if not box:
                break
            done = box[0].getState().contains(pyatspi.STATE_CHECKED)
            print(_text_of(journal_find("text", f"Task {n}")) + ("|done" if done else "|open"))
            n += 1
    elif command == "add":
        journal_find("text", "New task").queryEditableText().setTextContents(args[0])
        press_node(journal_find("push button", "Add"))
    elif command == "delete":
        press_node(journal_find("push button", f"Delete task {args[0]}"))
    elif command == "toggle":
        press_node(journal_find("check box", f"Task {args[0]} done"))
    return 0


JOURNAL_COMMANDS = ("status", "where", "tab", "select", "note", "tasks", "add", "delete", "toggle")


def main(argv):
    # The journal's commands take their arguments as they are: a task may read "--".
    if argv and argv[0] in JOURNAL_COMMANDS:
        return journal(argv[0], argv[1:])
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", default="tovik")
    parser.add_argument("--window")
    parser.add_argument("--timeout", type=float, default=5.0)
    parser.add_argument("command")
    parser.add_argument("args", nargs="*")
    a = parser.parse_args(argv)
    kw = dict(window=a.window, app_name=a.app, timeout=a.timeout)
    need = {"find": 1, "press": 1, "text": 1, "set-text": 2, "value": 1, "set-value": 2, "focus": 1,
            "describe": 1, "label-with": 1, "extents": 1, "watch-names": 1}
    if a.command in need and len(a.args) != need[a.command]:
        parser.error("%s takes %d argument(s)" % (a.command, need[a.command]))
    try:
        if a.command == "apps":
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                print(_safe(lambda: desktop.getChildAtIndex(i).name, "?"))
        elif a.command == "windows":
            for w in windows(app(a.app, a.timeout)):
                print("%s\t%s\t%s" % (_safe(w.getRoleName, "?"), "showing" if showing(w) else "hidden",
                                      _safe(lambda: w.name, "")))
        elif a.command == "names":
            for depth, role, name, shown in names(**kw):
                print("%s%s: %s%s" % ("  " * depth, role, name, "" if shown else "  (hidden)"))
        elif a.command == "unnamed":
            missing = unnamed_controls(**kw)
            for role, description in missing:
                print("%s\t%s" % (role, description))
            return 1 if missing else 0
        elif a.command == "find":
            find(a.args[0], **kw)
        elif a.command == "press":
            press(a.args[0], **kw)
        elif a.command == "text":
            print(text(a.args[0], **kw))
        elif a.command == "set-text":
            set_text(a.args[0], a.args[1], **kw)
        elif a.command == "value":
            print(value(a.args[0], **kw))
        elif a.command == "set-value":
            set_value(a.args[0], a.args[1], **kw)
        elif a.command == "focus":
            focus(a.args[0], **kw)
        elif a.command == "describe":
            acc = find(a.args[0], **kw)
            print("role: %s" % acc.getRoleName())
            print("name: %s" % acc.name)
            print("description: %s" % acc.description)
            print("states: %s" % " ".join(pyatspi.stateToString(s) for s in acc.getState().getStates()))
        elif a.command == "extents":
            print("%d %d %d %d" % extents(a.args[0], **kw))
        elif a.command == "watch-names":
            watch_names(float(a.args[0]), a.app)
        elif a.command == "label-with":
            print(label_with(a.args[0], **kw))
        else:
            parser.error("unknown command %r" % a.command)
    except NotFound as e:
        print(e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
