# SPDX-License-Identifier: MIT
"""What a screen reader gets from the running program, read through AT-SPI as Orca reads it.

    a11y_check.py <X window id>

Checks the roles and texts of the main window's tree, presses Right and Down in the window,
and checks that the labels now read the new texts and that the changes were announced, each as
the old text removed and then the new one inserted.
Run by a11y.sh, which starts the program with an accessibility bus.
"""
import subprocess
import sys

import pyatspi

from atspi_helpers import fail, find_app, text_of, until, walk

IMAGES = ["Scene", "Left mask", "Left sprite", "Right mask", "Right sprite",
          "Up mask", "Up sprite", "Down mask", "Down sprite"]


app = until(20, find_app) or fail("the program never appeared on the accessibility bus")
frame = until(10, lambda: next((c for c in app if c.getRoleName() == "frame" and c.name == "Velkrin"), None)) \
    or fail("no frame named Velkrin")

announced = []
pyatspi.Registry.registerEventListener(
    lambda event: announced.append((event.type, event.source.name if event.source else "", event.any_data)),
    "object:property-change:accessible-name", "object:text-changed")

nodes = list(walk(frame))
roles = [(n.getRoleName(), n.name) for n in nodes]
images = [name for role, name in roles if role == "image"]
if images != IMAGES:
    fail(f"the pictures are not the nine images in order: {images}")
if any(name == "Pristine background" for _, name in roles):
    fail("the hidden pristine background is shown to the reader")
buttons = [name for role, name in roles if role == "push button"]
if buttons:
    fail(f"the main window presents buttons: {buttons!r}")
fillers = [name for role, name in roles if role in ("filler", "panel") and name not in ("", "Sprite Information")]
if fillers:
    fail(f"unexpected named panels: {fillers!r}")
print("a11y: nine images, no hidden background, no decorative button")


def labels():
    return [(n.name, text_of(n)) for n in walk(frame) if n.getRoleName() == "label"]


def reads(*texts):
    return labels() == [(t, t) for t in texts]


until(10, lambda: reads("X Pos = 0", "Y Pos = 0", "Direction = right")) \
    or fail(f"the labels do not read the start state: {labels()}")
print("a11y: the labels read", [t for t, _ in labels()])

window = sys.argv[1]
subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=5, check=False)
subprocess.run(["xdotool", "key", "--window", window, "Right", "Down"], timeout=5, check=True)
until(10, lambda: reads("X Pos = 16", "Y Pos = 16", "Direction = down")) \
    or fail(f"after Right and Down the labels read {labels()}")
print("a11y: after Right and Down the labels read", [t for t, _ in labels()])

for wanted in ("X Pos = 16", "Y Pos = 16", "Direction = down"):
    if not until(5, lambda: any(source == wanted for _, source, _ in announced)):
        fail(f"no change was announced for {wanted!r}: {announced}")
print("a11y: each change was announced")

# A reader that follows a label's text hears the old text go, then the new one come.
for before, after in (("X Pos = 0", "X Pos = 16"), ("Y Pos = 0", "Y Pos = 16"),
                      ("Direction = right", "Direction = down")):
    changes = [(kind, text) for kind, _, text in announced
               if kind.startswith("object:text-changed") and text in (before, after)]
    if changes[-2:] != [("object:text-changed:delete", before), ("object:text-changed:insert", after)]:
        fail(f"the change from {before!r} to {after!r} was told as {changes}")
print("a11y: each label's change was told as its old text removed, then its new text inserted")
print("a11y: PASS")
