// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <Qt>

#include <functional>

class QWidget;

namespace velkrin {

// What makes a window a top-level window of this program, beyond its controls.
struct TopLevel {
    Qt::WindowFlags flags; // its kind, and the buttons its title bar offers
    QString caption;
    std::function<void()> end; // how it ends when another X11 client destroys it outright
};

// The window system's one door: finishes a window whose controls are in place, in the one
// order that works. The flags come first, since the title bar offers only the buttons they
// name; the caption; the title bar where the windows draw their own, which grows the window;
// then its fixed size, the layout's where it has one, with a frame for every change of state;
// a dialog kept on the screen; what ends it; and last its place, which needs the final size: a
// dialog centred on its opener's frame, any other window on the screen.
void FinishTopLevel(QWidget& window, const TopLevel& how);

// For a dialog being answered, before it hides: its opener is asked to come forward with the
// keyboard, in the name of the user who answered. A compositor that hid the opener along with
// the dialog and gave back the dialog alone (KWin minimises both, and Alt+Tab offers only the
// dialog) then shows the opener again. Asked once the dialog is gone, the request would name
// no window the user is on, and compositors drop it.
void HandBackToOpener(const QWidget& dialog);

} // namespace velkrin
