#include "scene/sprite_state.h"

#include <gtest/gtest.h>

#include <cstdint>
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

TEST(MoveSprite, InvariantsHoldOverALongRandomSequence)
{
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
        const auto key
            = static_cast<std::int16_t>(r % 2 == 0 ? kKeyLeft + static_cast<int>((r >> 1) % 4) : (r >> 1) % 256);
        const int shift = static_cast<int>((r >> 12) % 8);
        const SpriteState before = state;
        MoveSprite(state, key, shift);

        ASSERT_TRUE(state.XPos >= 0 && state.XPos <= kMaxX && state.XPos % 16 == 0) << "step " << step;
        ASSERT_TRUE(state.YPos >= 0 && state.YPos <= kMaxY && state.YPos % 16 == 0) << "step " << step;
        ASSERT_TRUE(state.Direction == "up" || state.Direction == "down" || state.Direction == "left"
                    || state.Direction == "right");
        const int dx = state.XPos - before.XPos;
        const int dy = state.YPos - before.YPos;
        switch (key) {
        case kKeyLeft:
            ASSERT_EQ(state.Direction, "left");
            ASSERT_EQ(dx, before.XPos == 0 ? 0 : -16);
            ASSERT_EQ(dy, 0);
            break;
        case kKeyRight:
            ASSERT_EQ(state.Direction, "right");
            ASSERT_EQ(dx, before.XPos == kMaxX ? 0 : 16);
            ASSERT_EQ(dy, 0);
            break;
        case kKeyUp:
            ASSERT_EQ(state.Direction, "up");
            ASSERT_EQ(dy, before.YPos == 0 ? 0 : -16);
            ASSERT_EQ(dx, 0);
            break;
        case kKeyDown:
            ASSERT_EQ(state.Direction, "down");
            ASSERT_EQ(dy, before.YPos == kMaxY ? 0 : 16);
            ASSERT_EQ(dx, 0);
            break;
        default: ASSERT_EQ(state, before) << "key " << key;
        }
    }
}

} // namespace
} // namespace velkrin
