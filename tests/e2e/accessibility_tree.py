#!/usr/bin/env python3
"""What a screen reader finds in the running program, read over AT-SPI.

Usage: accessibility_tree.py dump | check-start | check-chart LIMIT_TEXT
dump prints the tree; the checks print it too and fail (exit 1) with the faults found.
"""
import sys
import time

import pyatspi

NO_DATA = "Es liegen noch noch keine Daten zur Auswertung vor ..."
FIELDS = ["Domain-Name", "Login", "Passwort", "Limit in MB"]
BUTTONS = ["Prüfen", "Ausblenden", "Info", "Hilfe", "Ende"]


def find_program(timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "Quorvane":
                return app
        time.sleep(0.2)
    raise SystemExit("the program did not appear on the accessibility bus")


def walk(node, depth=0):
    """(depth, role, name, description, showing, child count) for every object."""
    try:
        showing = node.getState().contains(pyatspi.STATE_SHOWING)
        entry = (depth, node.getRoleName(), node.name or "", node.description or "", showing,
                 node.childCount)
    except Exception:  # an object that went away while we read
        return []
    rows = [entry]
    for child in node:
        if child is not None:
            rows.extend(walk(child, depth + 1))
    return rows


def print_tree(rows):
    for depth, role, name, description, showing, _ in rows:
        flag = "" if showing else " (not showing)"
        text = f"{'  ' * depth}{role} {name!r}{flag}"
        if description:
            text += f" — {description}"
        print(text)


def check_start(rows):
    faults = []
    for field in FIELDS:
        inputs = [r for r in rows if r[2] == field and r[1] in ("text", "password text")]
        # The input and its caption field carry the caption.
        if len(inputs) != 2:
            faults.append(f"{field!r}: {len(inputs)} text fields named so, expected 2")
    if not any(r[1] == "password text" and r[2] == "Passwort" for r in rows):
        faults.append("no password field named 'Passwort'")
    named_by_frame = [r for r in rows if r[1] in ("text", "password text") and r[2] == "Einstellungen"]
    if named_by_frame:
        faults.append(f"{len(named_by_frame)} text fields still named by the frame")
    for button in BUTTONS:
        if not any(r[1] == "push button" and r[2] == button for r in rows):
            faults.append(f"no push button named {button!r}")
    if not any(r[2] == NO_DATA for r in rows):
        faults.append("the no-data notice is missing before a check")
    banners = [r for r in rows if r[2] in ("Velmorin-Programme", "Programme des Partner-Magazins")
               and r[4]]
    if len(banners) != 1 or not banners[0][3].startswith("Klicken Sie hier"):
        faults.append(f"expected one showing banner with name and description, got {banners}")
    if any(r[1] == "filler" and not r[2] and r[4] and r[5] == 0 for r in rows):
        faults.append("a showing nameless filler")
    return faults


def check_chart(rows, limit_text):
    faults = []
    charts = [r for r in rows if r[1] == "chart"]
    if len(charts) != 1:
        return [f"expected one chart, found {len(charts)}"]
    _, _, name, description, showing, children = charts[0]
    if name != "Traffic-Auswertung" or not showing:
        faults.append(f"chart named {name!r}, showing {showing}")
    if children != 0:
        faults.append(f"the chart has {children} unnamed children")
    if not description.startswith("januar 2004: ") or f"Limit: {limit_text}" not in description:
        faults.append(f"chart description {description!r}")
    if any(r[2] == NO_DATA for r in rows):
        faults.append("the covered no-data notice is still in the tree")
    return faults


def press(app, name):
    for obj in pyatspi.utils.findAllDescendants(
            app, lambda o: o.getRoleName() == "push button" and o.name == name):
        action = obj.queryAction()
        action.doAction(0)
        return
    raise SystemExit(f"no button {name!r} to press")


def main():
    command = sys.argv[1]
    app = find_program()
    if command == "check-chart":
        press(app, "Prüfen")
        deadline = time.time() + 20
        while time.time() < deadline:
            rows = walk(app)
            if any(r[1] == "chart" and r[4] for r in rows):
                break
            time.sleep(0.3)
    rows = walk(app)
    print_tree(rows)
    faults = []
    if command == "check-start":
        faults = check_start(rows)
    elif command == "check-chart":
        faults = check_chart(rows, sys.argv[2])
    for fault in faults:
        print("FAULT:", fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
