// SPDX-License-Identifier: MIT
#include "scene/sprite_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace velkrin {
namespace {

constexpr std::int16_t L = kKeyLeft;
constexpr std::int16_t U = kKeyUp;
constexpr std::int16_t R = kKeyRight;
constexpr std::int16_t D = kKeyDown;

std::vector<std::int16_t> times(int n, std::int16_t key)
{
    return std::vector<std::int16_t>(static_cast<std::size_t>(n), key);
}

std::vector<std::int16_t> concat(std::vector<std::int16_t> a, const std::vector<std::int16_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* name;
    std::vector<std::int16_t> keys;
    int shift;
    SpriteState expected;
};

TEST(MoveSprite, KeySequencesFromTheStartState)
{
    const Case cases[] = {
        {"no key", {}, 0, {0, 0, "right"}},
        {"one right", {R}, 0, {16, 0, "right"}},
        {"one down", {D}, 0, {0, 16, "down"}},
        {"left at the left edge turns only", {L}, 0, {0, 0, "left"}},
        {"up at the top edge turns only", {U}, 0, {0, 0, "up"}},
        {"thirteen rights reach 208", times(13, R), 0, {208, 0, "right"}},
        {"a fourteenth right stays at 208", times(14, R), 0, {208, 0, "right"}},
        {"nine downs reach 144", times(9, D), 0, {0, 144, "down"}},
        {"a tenth down stays at 144", times(10, D), 0, {0, 144, "down"}},
        {"far corner, then push right turns",
         concat(concat(times(20, D), times(20, R)), {D, R}),
         0,
         {208, 144, "right"}},
        {"down into the bottom edge after right", concat(times(9, D), {R, D}), 0, {16, 144, "down"}},
        {"back and forth", {R, R, L, D, U, D}, 0, {16, 16, "down"}},
        {"space, a letter, Enter and code 0 change nothing", {R, 32, 65, 13, 0, 255}, 0, {16, 0, "right"}},
        {"Shift is ignored", {R, D}, 1, {16, 16, "down"}},
        {"Shift, Ctrl and Alt together are ignored", {D, D, L}, 7, {0, 32, "left"}},
    };
    for (const Case& c : cases) {
        SpriteState state;
        for (std::int16_t key : c.keys)
            MoveSprite(state, key, c.shift);
        EXPECT_EQ(state, c.expected) << c.name << ": got (" << state.XPos << ", " << state.YPos << ", "
                                     << state.Direction << ")";
    }
}

TEST(MoveSprite, ClampsAnyStartingPointIntoBounds)
{
    // A non-arrow key still clamps, so even a state set from outside comes back into bounds.
    struct {
        std::int16_t x, y, key;
        SpriteState expected;
    } const cases[] = {
        {-32768, -32768, 32, {0, 0, "right"}},
        {32767, 32767, 32, {208, 144, "right"}},
        {-5, 300, U, {0, 144, "up"}},
        {240, -1, L, {208, 0, "left"}},
    };
    for (const auto& c : cases) {
        SpriteState state{c.x, c.y, "right"};
        MoveSprite(state, c.key, 0);
        EXPECT_EQ(state, c.expected) << c.x << ", " << c.y;
    }
}

// Over a long random sequence of keys the state keeps its invariants: inside 0..208 x 0..144,
// on the 16-pixel grid, facing one of the four words. Each arrow, from the table below, turns
// the sprite its way and moves it one step along its own axis unless it stands at that edge;
// any other key changes nothing.
TEST(MoveSprite, InvariantsHoldOverALongRandomSequence)
{
    // Each arrow's step, and the coordinate on its axis at which it stops.
    struct Arrow {
        std::int16_t key;
        const char* word;
        int dx, dy;
        int edge;
    };
    constexpr Arrow arrows[]
        = {{L, "left", -16, 0, 0}, {U, "up", 0, -16, 0}, {R, "right", 16, 0, 208}, {D, "down", 0, 16, 144}};

    std::uint32_t seed = 20261222;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    SpriteState state;
    for (int step = 0; step < 200000; ++step) {
        // Arrows come up about half the time; the rest are any code from 0 to 255.
        const std::uint32_t r = next();
        const int code = static_cast<int>((r >> 1) % 256);
        const auto key = static_cast<std::int16_t>(r % 2 == 0 ? L + code % 4 : code);
        const SpriteState before = state;
        MoveSprite(state, key, static_cast<int>((r >> 12) % 8));

        ASSERT_TRUE(state.XPos >= 0 && state.XPos <= kMaxX && state.XPos % 16 == 0) << "step " << step;
        ASSERT_TRUE(state.YPos >= 0 && state.YPos <= kMaxY && state.YPos % 16 == 0) << "step " << step;
        const auto* arrow
            = std::find_if(std::begin(arrows), std::end(arrows), [&](const Arrow& a) { return a.key == key; });
        if (arrow == std::end(arrows)) {
            ASSERT_EQ(state, before) << "key " << key;
            continue;
        }
        ASSERT_EQ(state.Direction, arrow->word);
        const bool atEdge = (arrow->dx != 0 ? before.XPos : before.YPos) == arrow->edge;
        ASSERT_EQ(state.XPos, before.XPos + (atEdge ? 0 : arrow->dx)) << "step " << step;
        ASSERT_EQ(state.YPos, before.YPos + (atEdge ? 0 : arrow->dy)) << "step " << step;
    }
}

} // namespace
} // namespace velkrin
