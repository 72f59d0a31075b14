# SPDX-License-Identifier: MIT
"""The About dialog's text box, right-clicked, read through AT-SPI: its context menu holds items
with the given texts, the toolkit's own in the user's language, while the program's own texts
are the design's.

    context_menu_check.py <X window id of the main window> <item text>...
"""
import subprocess
import sys

import pyatspi

from atspi_helpers import fail, find_app, until, walk


def check(condition, message):
    if not condition:
        fail(message, "context menu")


window, wanted = sys.argv[1], sys.argv[2:]
app = until(20, find_app)
check(app, "the program never appeared on the accessibility bus")
subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=5, check=False)
subprocess.run(["xdotool", "key", "--window", window, "alt+a"], timeout=5, check=True)
dialog = until(10, lambda: next((c for c in app if c.name == "About The Author"), None))
check(dialog, "Alt+A opened no window named About The Author")
text = until(10, lambda: next((n for n in walk(dialog) if n.getRoleName() == "text" and n.name == "About the author"),
                              None))
check(text, "the dialog has no text box named About the author")
box = text.queryComponent().getExtents(0)  # screen coordinates
subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "3"],
               timeout=5, check=True)


# A popup menu is no child of the program's tree; a reader meets it through the focus, which the
# first key in it moves to an item.
focused = []
pyatspi.Registry.registerEventListener(lambda event: focused.append(event.source), "object:state-changed:focused")


def items():
    for node in reversed(focused):
        if node is not None and node.getRoleName() == "menu item" and node.parent is not None:
            return [child.name.replace("&", "").split("\t")[0] for child in node.parent if child is not None]
    return None


found = None
for _ in range(20):  # the menu may take a moment to open: a Down before it goes to the text box
    subprocess.run(["xdotool", "key", "Down"], timeout=5, check=True)
    found = until(0.5, lambda: (lambda names: names if names and all(w in names for w in wanted) else None)(items()))
    if found:
        break
check(found, f"the context menu does not hold {wanted}: {items()}")
print(f"context menu: reads {found}")
bye = next((n for n in walk(dialog) if n.getRoleName() == "push button" and n.name.strip() == "Bye"), None)
check(bye is not None and bye.name == "Bye ", "the dialog has no button captioned 'Bye '")
subprocess.run(["xdotool", "key", "Escape"], timeout=5, check=True)


def closed():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^About The Author$"],
                          capture_output=True, timeout=5).returncode != 0


# A click on the button, wherever the keyboard went when the menu closed.
where = bye.queryComponent().getExtents(0)
for _ in range(10):
    subprocess.run(["xdotool", "mousemove", str(where.x + where.width // 2), str(where.y + where.height // 2),
                    "click", "1"], timeout=5, check=True)
    if until(1, closed):
        break
check(closed(), "a click on 'Bye ' did not close the dialog")
print("context menu: PASS")
