// SPDX-License-Identifier: MIT
#include "compositor_probe.h"

#include <QGuiApplication>

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace velkrin {

// Answers two questions about the display: whether the toolkit's platform plugin is a Wayland one,
// and whether the compositor advertises the decoration protocol, found by listing its globals over
// a short-lived second connection.
bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool CompositorOffersTitleBars()
{
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return true;
    bool offered = false;
    wl_registry* registry = wl_display_get_registry(display);
    static constexpr wl_registry_listener kListener{
        [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry_add_listener(registry, &kListener, &offered);
    // Globals arrive as events, so the listener sets offered only while this roundtrip runs. A
    // negative result means the connection failed, which is answered as an offer.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered || !answered;
}

} // namespace velkrin
