// SPDX-License-Identifier: MIT
#pragma once

namespace velkrin {

// Whether the application is on a Wayland display (it has connected to one).
[[nodiscard]] bool OnWayland();

// Whether the Wayland compositor offers to draw title bars itself (the toolkit asks for that
// wherever it is offered), asked on a connection of its own, which the toolkit's never sees.
// Where that cannot be told, it answers yes: the toolkit's own ways, as they would be without it.
[[nodiscard]] bool CompositorOffersTitleBars();

} // namespace velkrin
