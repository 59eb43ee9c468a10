#!/usr/bin/python3
"""Prints, one a line, the name of every notification that shows on the desktop's
accessibility bus, as a screen reader is told of it (object:state-changed:showing); prints
"listening" first. Runs until it is ended."""

import sys

import pyatspi


def on_showing(event):
    try:
        if event.detail1 == 1 and event.source.getRoleName() == "notification":
            print(event.source.name, flush=True)
    except Exception:  # the object went away meanwhile
        pass


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
print("listening", flush=True)
pyatspi.Registry.start()
sys.exit(0)
