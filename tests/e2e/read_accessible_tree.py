#!/usr/bin/env python3
"""Reads the program's accessible tree through AT-SPI, as a screen reader does.

    read_accessible_tree.py tree APP     prints one JSON object: the frames, the push buttons, and the
                                         entry list's selected and focused items (name and description)
    read_accessible_tree.py watch APP    prints "ready", then one JSON line for each object of APP that
                                         takes the focus, until it is ended

The session bus and the display come from the environment. Exit status 3: APP is not (yet) on the bus.
"""

import json
import sys

import pyatspi
from gi.repository import GLib


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def item(accessible):
    return {"name": accessible.name, "description": accessible.description}


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def tree(name):
    app = application(name)
    if app is None:
        return 3
    frames, buttons, lists = [], [], []
    for accessible in descendants(app):
        role = accessible.getRole()
        if role == pyatspi.ROLE_FRAME:
            frames.append(accessible.name)
        elif role == pyatspi.ROLE_PUSH_BUTTON:
            buttons.append(accessible.name)
        elif role == pyatspi.ROLE_LIST:
            lists.append(accessible)
    report = {"frames": frames, "buttons": buttons, "lists": []}
    for entries in lists:
        shown = {"name": entries.name, "rows": entries.childCount, "selected": [], "focused": []}
        for index in range(entries.childCount):
            row = entries.getChildAtIndex(index)
            states = row.getState()
            if states.contains(pyatspi.STATE_SELECTED):
                shown["selected"].append(item(row))
            if states.contains(pyatspi.STATE_FOCUSED):
                shown["focused"].append(item(row))
        report["lists"].append(shown)
    print(json.dumps(report), flush=True)
    return 0


def watch(name):
    def focused(event):
        if event.detail1 != 1:
            return
        source = event.source
        try:
            if source.getApplication().name != name:
                return
            print(json.dumps(dict(item(source), role=source.getRoleName())), flush=True)
        except GLib.Error:
            pass  # the object went away before it could be read

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    print("ready", flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("tree", "watch"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit({"tree": tree, "watch": watch}[sys.argv[1]](sys.argv[2]))
