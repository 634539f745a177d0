#!/usr/bin/python3
# A stand-in for a desktop's notification server (org.freedesktop.Notifications) on the
# session bus: appends each notification shown, as a JSON line, to the file named first, and
# answers to org.tovik.StandIn.Invoke(id, key) with that action chosen (then the notification
# closed, as desktops do) and to Dismiss(id) with it closed by the person.
# Usage: notifyservice.py NOTIFICATIONS_FILE [--no-actions]
import json
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg name="app_name" type="s" direction="in"/>
      <arg name="replaces_id" type="u" direction="in"/>
      <arg name="app_icon" type="s" direction="in"/>
      <arg name="summary" type="s" direction="in"/>
      <arg name="body" type="s" direction="in"/>
      <arg name="actions" type="as" direction="in"/>
      <arg name="hints" type="a{sv}" direction="in"/>
      <arg name="expire_timeout" type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg name="id" type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
  <interface name="org.tovik.StandIn">
    <method name="Invoke"><arg name="id" type="u" direction="in"/><arg name="key" type="s" direction="in"/></method>
    <method name="Dismiss"><arg name="id" type="u" direction="in"/></method>
  </interface>
</node>
"""
PATH = "/org/freedesktop/Notifications"
NAME = "org.freedesktop.Notifications"
OUT = sys.argv[1]
ACTIONS = "--no-actions" not in sys.argv[2:]
last_id = 0


def closed(connection, nid, reason):
    connection.emit_signal(None, PATH, NAME, "NotificationClosed", GLib.Variant("(uu)", (nid, reason)))


def call(connection, sender, path, interface, method, parameters, invocation):
    global last_id
    args = parameters.unpack()
    if method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body", "actions"] if ACTIONS else ["body"],)))
    elif method == "Notify":
        app, replaces, _icon, summary, body, actions, hints, _timeout = args
        nid = replaces or last_id + 1
        last_id = max(last_id, nid)
        with open(OUT, "a", encoding="utf-8") as out:
            out.write(json.dumps({"id": nid, "app": app, "summary": summary, "body": body,
                                  "actions": actions}) + "\n")
        invocation.return_value(GLib.Variant("(u)", (nid,)))
    elif method == "CloseNotification":
        closed(connection, args[0], 3)
        invocation.return_value(None)
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "tovik tests", "1", "1.2")))
    elif method == "Invoke":
        connection.emit_signal(None, PATH, NAME, "ActionInvoked", GLib.Variant("(us)", (args[0], args[1])))
        closed(connection, args[0], 2)
        invocation.return_value(None)
    elif method == "Dismiss":
        closed(connection, args[0], 2)
        invocation.return_value(None)


def bus_acquired(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    for interface in node.interfaces:
        connection.register_object(PATH, interface, call, None, None)


def name_acquired(connection, name):
    print("ready", flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE,
                 bus_acquired, name_acquired, lambda *_: sys.exit("could not own the name"))
GLib.MainLoop().run()
