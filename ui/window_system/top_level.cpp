// SPDX-License-Identifier: MIT
#include "top_level.h"

#include "destroy_watch.h"
#include "frame_placer.h"
#include "size_keeper.h"
#include "state_redrawer.h"
#include "title_bar.h"
#include "title_bars.h"
#include "unminimiser.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace velkrin {

void FinishTopLevel(QWidget& window, const TopLevel& how)
{
    window.setWindowFlags(how.flags);
    window.setWindowTitle(how.caption);
    if (WindowsDrawTitleBars())
        AddTitleBar(window);
    // A window laid out by the toolkit (a main window with its menu bar) takes the layout's
    // size; any other keeps the size its controls were given.
    if (window.layout() != nullptr)
        window.adjustSize();
    KeepFixedSize(window);
    RedrawOnStateChange(window);
    const bool dialog = window.windowType() == Qt::Dialog;
    if (dialog)
        KeepOnScreen(window);
    CloseWhenDestroyedElsewhere(window, how.end);
    if (dialog) {
        if (const QWidget* opener = window.parentWidget())
            CentreFrameOn(window, opener->window()->frameGeometry());
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        CentreFrameOn(window, screen->availableGeometry());
    }
}

void HandBackToOpener(const QWidget& dialog)
{
    // Only while the dialog has the keyboard is the request the user's. The opener's own
    // window is asked directly: the toolkit counts it active already, through its dialog, and
    // would ask nothing.
    const QWidget* opener = dialog.parentWidget();
    if (opener == nullptr || !dialog.isActiveWindow())
        return;
    if (QWindow* window = opener->window()->windowHandle())
        window->requestActivate();
}

} // namespace velkrin
