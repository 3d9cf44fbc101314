#!/usr/bin/python3
"""A desktop notification service of the tests' own on the session bus.

Owns org.freedesktop.Notifications, appends every Notify call to RECORD as one JSON line and
answers with a new id; a summary of "Abgelehnt" is answered with an error, as a service that
refuses would. Where RECORD.mode holds "hang", a call is never answered; where it holds
"garbage", it is answered with a text in place of the id. Writes READY (a file) once it owns
the name, then runs until terminated.

Usage: notification_server.py RECORD READY
"""
import json
import signal
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>
"""

record_path, ready_path = sys.argv[1], sys.argv[2]
loop = GLib.MainLoop()
next_id = [0]
unanswered = []


def mode():
    try:
        with open(record_path + ".mode", encoding="utf-8") as chosen:
            return chosen.read().strip()
    except OSError:
        return ""


def on_call(connection, sender, path, interface, method, params, invocation):
    if method == "Notify":
        app, replaces, icon, summary, body, actions, hints, timeout = params.unpack()
        if summary == "Abgelehnt":
            invocation.return_dbus_error("org.freedesktop.DBus.Error.Failed", "refused")
            return
        if mode() == "hang":
            unanswered.append(invocation)
            return
        if mode() == "garbage":
            invocation.return_value(GLib.Variant("(s)", ("kein Id",)))
            return
        next_id[0] += 1
        entry = {"app": app, "icon": icon, "summary": summary, "body": body, "actions": actions,
                 "hints": {k: str(v) for k, v in hints.items()}, "timeout": timeout}
        with open(record_path, "a", encoding="utf-8") as record:
            record.write(json.dumps(entry, ensure_ascii=False) + "\n")
        invocation.return_value(GLib.Variant("(u)", (next_id[0],)))
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body", "actions"],)))
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("recorder", "tests", "1", "1.2")))
    else:
        invocation.return_value(None)


def on_bus(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object("/org/freedesktop/Notifications", node.interfaces[0], on_call,
                               None, None)


def on_name(connection, name):
    with open(ready_path, "w", encoding="utf-8") as ready:
        ready.write("ready\n")


def on_lost(connection, name):
    sys.exit("the name %s could not be had" % name)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications",
                 Gio.BusNameOwnerFlags.NONE, on_bus, on_name, on_lost)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
loop.run()
