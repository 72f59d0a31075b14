// SPDX-License-Identifier: MIT
#include "title_bars.h"

#include "compositor_probe.h"

#include <QByteArray>

namespace velkrin {

void ChooseTitleBars()
{
    if (!OnWayland())
        return;
    // Never the toolkit's own, on any compositor: one that offers to draw title bars may still
    // leave them to the client (cage, a kiosk, does), and the toolkit's would then offer its
    // buttons there. Read by the toolkit when it makes its first window.
    qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    (void)WindowsDrawTitleBars();
}

bool WindowsDrawTitleBars()
{
    static const bool drawn = OnWayland() && !CompositorOffersTitleBars();
    return drawn;
}

} // namespace velkrin
