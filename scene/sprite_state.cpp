// SPDX-License-Identifier: MIT
#include "sprite_state.h"

namespace velkrin {

void MoveSprite(SpriteState& state, std::int16_t keyCode, int /*shift*/)
{
    switch (keyCode) {
    case kKeyUp:
        state.YPos = static_cast<std::int16_t>(state.YPos - kStep);
        state.Direction = "up";
        break;
    case kKeyDown:
        state.YPos = static_cast<std::int16_t>(state.YPos + kStep);
        state.Direction = "down";
        break;
    case kKeyRight:
        state.XPos = static_cast<std::int16_t>(state.XPos + kStep);
        state.Direction = "right";
        break;
    case kKeyLeft:
        state.XPos = static_cast<std::int16_t>(state.XPos - kStep);
        state.Direction = "left";
        break;
    default: break;
    }

    // Every key clamps, and the facing above stays even when this undoes the step, so pushing
    // into an edge turns the sprite without moving it.
    if (state.XPos <= 0)
        state.XPos = 0;
    if (state.YPos <= 0)
        state.YPos = 0;
    if (state.XPos >= kMaxX)
        state.XPos = kMaxX;
    if (state.YPos >= kMaxY)
        state.YPos = kMaxY;
}

} // namespace velkrin
