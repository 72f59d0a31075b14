// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velkrin {

// The sprite is a 32x32 square moved on a 16-pixel grid.
inline constexpr int kSpriteSize = 32;
inline constexpr std::int16_t kStep = 16;
// 208 = 240 - 32 puts the sprite's right edge on the scene's. 144 is the largest multiple of
// 16 that keeps the square inside 180 rows, so the bottom four rows are never covered.
inline constexpr std::int16_t kMaxX = 208;
inline constexpr std::int16_t kMaxY = 144;

// Windows virtual-key codes of the arrow keys; the window layer translates to these.
inline constexpr std::int16_t kKeyLeft = 37;
inline constexpr std::int16_t kKeyUp = 38;
inline constexpr std::int16_t kKeyRight = 39;
inline constexpr std::int16_t kKeyDown = 40;

// The four facings, the words the sprite's Direction takes and its label shows.
inline constexpr std::array<std::string_view, 4> kFacings{"up", "down", "left", "right"};

struct SpriteState {
    std::int16_t XPos = 0;
    std::int16_t YPos = 0;
    std::string Direction = "right"; // "up", "down", "left" or "right"

    bool operator==(const SpriteState&) const = default;
};

// One key went down. The modifier state is accepted and ignored: Shift+Right moves like Right.
void MoveSprite(SpriteState& state, std::int16_t keyCode, int shift);

} // namespace velkrin
