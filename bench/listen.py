#!/usr/bin/python3
"""An AT-SPI client that listens to every text, caret and selection event, as a screen reader
does, and takes each event's text; runs until it is stopped."""

import pyatspi

taken = 0


def take(event):
    global taken
    taken += len(event.any_data) if isinstance(event.any_data, str) else 1


for kind in ("object:text-changed:insert", "object:text-changed:delete",
             "object:text-caret-moved", "object:text-selection-changed"):
    pyatspi.Registry.registerEventListener(take, kind)
pyatspi.Registry.start()
