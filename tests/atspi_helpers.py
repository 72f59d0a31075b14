# SPDX-License-Identifier: MIT
"""What the AT-SPI checks share: the program on the bus, its tree, and waiting with a deadline."""
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message, who="a11y"):
    print(f"{who}: FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def text_of(acc):
    try:
        return acc.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def walk(acc):
    yield acc
    for child in acc:
        if child is not None:
            yield from walk(child)


def until(seconds, check):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        GLib.MainContext.default().iteration(False)
        value = check()
        if value:
            return value
        time.sleep(0.02)
    return None


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "velkrin":
            return app
    return None
