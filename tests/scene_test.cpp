// SPDX-License-Identifier: MIT
#include "fakes.h"
#include "mask_formula.h"
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace velkrin {
namespace {

using testing::MemoryControls;

// A background whose every pixel differs, and masks and sprites of mixed bits, so that a
// pixel taken from the wrong place or combined the wrong way shows.
Surface background(int width, int height)
{
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.setPixel(x, y, 0xFF000000 | static_cast<std::uint32_t>((x * 0x010307 + y * 0x070103) & 0xFFFFFF));
    return s;
}

// Fills a square from a linear congruential generator, so a given seed yields the same picture on
// every run and a failing pixel can be reproduced.
Surface pattern(int size, std::uint32_t seed)
{
    Surface s(size, size);
    std::uint32_t v = seed;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on
            // every platform.
            v = v * 1664525U + 1013904223U;
            // Mostly black or white as real masks are, with some mixed bits in between.
            const std::uint32_t kind = (v >> 28) % 4;
            // Bits 28 and 29 choose the kind and bits 4 to 27 give the mixed colour, so the two
            // choices share no bits. Alpha is always FF.
            s.setPixel(x, y, 0xFF000000 | (kind == 0 ? 0x000000 : kind == 1 ? 0xFFFFFF : (v >> 4) & 0xFFFFFF));
        }
    }
    return s;
}

// Holds in-memory boxes and the controls made from them, filled and ready for DrawScene. boxes
// must stay declared before controls, because members are initialised in declaration order and
// controls is built from boxes.
struct Scene {
    MemoryControls boxes;
    SceneControls controls = boxes.controls();

    explicit Scene(int width = 240, int height = 180)
    {
        // Box 0 is the one drawn on and box 1 the hidden copy that expectFrame reads as the true
        // background. Both start out equal.
        boxes.back[0].SetPicture(background(width, height));
        boxes.back[1].SetPicture(background(width, height));
        // The seed goes up with each picture, so no two share one: up gets 1 and 2, down 3 and 4,
        // left 5 and 6, right 7 and 8. A mix-up of facings, or of mask and sprite, then shows.
        std::uint32_t seed = 1;
        for (auto* pair : {&boxes.up, &boxes.down, &boxes.left, &boxes.right}) {
            (*pair)[0].SetPicture(pattern(32, seed++));
            (*pair)[1].SetPicture(pattern(32, seed++));
        }
    }

    // Index 0 of the returned pair is the mask and index 1 the sprite. Any word other than up,
    // down or left gives the right-facing pair.
    const std::array<testing::MemoryPictureBox, 2>& pair(const std::string& direction) const
    {
        return direction == "up"  ? boxes.up
            : direction == "down" ? boxes.down
            : direction == "left" ? boxes.left
                                  : boxes.right;
    }

    // What every pixel of the scene must hold: ((NOT mask) OR back) AND sprite inside the
    // 32x32 square, the background everywhere else. A mask or sprite smaller than the square
    // takes part only where it has pixels.
    void expectFrame(const SpriteState& state) const
    {
        const Surface& scene = boxes.back[0].image;
        const Surface& back = boxes.back[1].image;
        ASSERT_EQ(scene.width(), back.width());
        ASSERT_EQ(scene.height(), back.height());
        const Surface& mask = pair(state.Direction)[0].image;
        const Surface& sprite = pair(state.Direction)[1].image;
        // Both limits apply: a 64x64 picture counts only in its first 32 rows and columns, a 16x16
        // one only in its own 16. The lower bounds reject scene pixels left of or above the
        // square.
        auto covers = [](const Surface& s, int i, int j) {
            return i >= 0 && j >= 0 && i < 32 && j < 32 && i < s.width() && j < s.height();
        };
        for (int y = 0; y < scene.height(); ++y) {
            for (int x = 0; x < scene.width(); ++x) {
                // Scene coordinates become coordinates within the square: with the sprite at
                // 208,144, scene pixel 239,175 is pixel 31,31 of the mask and sprite.
                const int i = x - state.XPos;
                const int j = y - state.YPos;
                std::uint32_t want = back.pixel(x, y);
                // The mask must come before the sprite. A black mask pixel turns the background
                // white, and the AND then leaves the sprite's colour; a white mask pixel keeps the
                // background, which a white sprite pixel leaves as it is.
                if (covers(mask, i, j))
                    want = testing::MergePaint(mask.pixel(i, j), want);
                if (covers(sprite, i, j))
                    want = testing::SrcAnd(sprite.pixel(i, j), want);
                // A fatal assertion returns from this method at the first wrong pixel, which keeps
                // a bad frame from printing thousands of failures. It also requires the method to
                // return void.
                ASSERT_EQ(scene.pixel(x, y), want) << "at " << x << "," << y;
            }
        }
    }
};

TEST(DrawScene, FrameFollowsTheMaskFormulaForEveryFacingAndPlace)
{
    const SpriteState states[] = {
        {0, 0, "right"},   {16, 0, "right"},    {32, 48, "up"},   {96, 64, "down"},
        {112, 16, "left"}, {208, 144, "right"}, {0, 144, "left"}, {208, 0, "down"},
    };
    for (const SpriteState& state : states) {
        // A new scene for each state, so no frame left by the previous one can hide a missing
        // draw.
        Scene scene;
        DrawScene(state, scene.controls);
        SCOPED_TRACE(state.Direction + " at " + std::to_string(state.XPos) + "," + std::to_string(state.YPos));
        scene.expectFrame(state);
    }
}

TEST(DrawScene, WritesTheLabelsAndRefreshesOnce)
{
    Scene scene;
    DrawScene({208, 144, "down"}, scene.controls);
    EXPECT_EQ(scene.boxes.label1.text, "X Pos = 208");
    EXPECT_EQ(scene.boxes.label2.text, "Y Pos = 144");
    EXPECT_EQ(scene.boxes.label3.text, "Direction = down");
    EXPECT_EQ(scene.boxes.back[0].refreshes, 1);
    EXPECT_EQ(scene.boxes.back[1].refreshes, 0);

    DrawScene({16, 0, "right"}, scene.controls);
    EXPECT_EQ(scene.boxes.label1.text, "X Pos = 16");
    EXPECT_EQ(scene.boxes.label2.text, "Y Pos = 0");
    EXPECT_EQ(scene.boxes.label3.text, "Direction = right");
    EXPECT_EQ(scene.boxes.back[0].refreshes, 2);
}

TEST(DrawScene, TheRefreshShowsTheFrameOfThisTick)
{
    // The first frame differs from the second in both place and facing, so showing it again would
    // not pass for the new one.
    Scene scene;
    DrawScene({0, 0, "right"}, scene.controls);
    const SpriteState moved{48, 32, "up"};
    DrawScene(moved, scene.controls);
    // Composed first, then shown: the refresh carries this tick's frame, not the last one's.
    scene.expectFrame(moved);
    EXPECT_EQ(scene.boxes.back[0].shown, scene.boxes.back[0].image);
}

TEST(DrawScene, EveryFrameStartsFromThePristineBackground)
{
    Scene scene;
    const Surface pristine = scene.boxes.back[1].image;
    SpriteState state;
    DrawScene(state, scene.controls);
    // Held by value, since the next draw writes to the same box.
    const Surface first = scene.boxes.back[0].image;
    DrawScene(state, scene.controls);
    EXPECT_EQ(scene.boxes.back[0].image, first) << "ticks without keys give identical frames";

    // The two moves take the sprite from 0,0 to 16,16. The new square overlaps the old one, and
    // the strip of the old square above and to the left of it has to be restored.
    MoveSprite(state, kKeyRight, 0);
    MoveSprite(state, kKeyDown, 0);
    DrawScene(state, scene.controls);
    scene.expectFrame(state); // includes the old square, which must show the background again
    EXPECT_EQ(scene.boxes.back[1].image, pristine) << "the hidden copy is never drawn on";
}

TEST(DrawScene, RestoresAnEnlargedBackgroundWhole)
{
    Scene scene(300, 200);
    scene.boxes.back[0].image = Surface(300, 200, 0xFF00FF00); // as if a stale frame were left
    DrawScene({208, 144, "up"}, scene.controls);
    scene.expectFrame({208, 144, "up"});
}

TEST(DrawScene, SpriteAtTheFarCornerLeavesTheBottomRowsBare)
{
    Scene scene;
    DrawScene({208, 144, "right"}, scene.controls);
    const Surface& frame = scene.boxes.back[0].image;
    const Surface& back = scene.boxes.back[1].image;
    // The square starts at row 144 and is 32 high, so row 175 is its last and rows 176 to 179 stay
    // background.
    for (int y = 176; y < 180; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(frame.pixel(x, y), back.pixel(x, y)) << x << "," << y;
    // This is pixel 31,31 of the square. The check relies on the right-facing patterns changing
    // the background there, so other seeds in Scene could upset it.
    EXPECT_NE(frame.pixel(239, 175), back.pixel(239, 175)) << "the square reaches the right edge";
}

TEST(DrawScene, PicturesOfUnexpectedSizesCombineWhereTheyOverlap)
{
    struct {
        int backWidth, backHeight, maskSize, spriteSize;
    } const cases[] = {
        {1, 1, 32, 32},     {4000, 3000, 32, 32}, {240, 180, 1, 1},  {240, 180, 16, 16},
        {240, 180, 64, 64}, {240, 180, 16, 64},   {240, 180, 64, 1}, {20, 200, 32, 32},
    };
    // All the states face right because only that pair is replaced below. With the 20-pixel-wide
    // background, the square at 0 shows 20 columns, at 16 only four, and at 208 none.
    const SpriteState states[] = {{0, 0, "right"}, {208, 144, "right"}, {16, 32, "right"}};
    for (const auto& c : cases) {
        for (const SpriteState& state : states) {
            Scene scene(c.backWidth, c.backHeight);
            scene.boxes.right[0].SetPicture(pattern(c.maskSize, 99));
            scene.boxes.right[1].SetPicture(pattern(c.spriteSize, 98));
            DrawScene(state, scene.controls);
            SCOPED_TRACE(std::to_string(c.backWidth) + "x" + std::to_string(c.backHeight) + " mask "
                         + std::to_string(c.maskSize) + " sprite " + std::to_string(c.spriteSize) + " at "
                         + std::to_string(state.XPos) + "," + std::to_string(state.YPos));
            scene.expectFrame(state);
        }
    }
}

// A loader that hands out numbered pictures and records what it was asked for.
struct RecordingLoader {
    std::vector<std::filesystem::path> asked;
    std::string failOn;

    PictureLoader loader()
    {
        // The function captures this, so the RecordingLoader must outlive it.
        return [this](const std::filesystem::path& path) -> std::variant<Surface, LoadError> {
            // Recorded before the failure check, so a failed request counts too.
            asked.push_back(path);
            if (path.filename() == failOn)
                return LoadError{path, "file not found"};
            // The width is the number of the request: the third picture is 3 pixels wide and
            // filled with 0x030303. This lets a test tell which request filled a box.
            return Surface(static_cast<int>(asked.size()), 2, 0x010101U * static_cast<std::uint32_t>(asked.size()));
        };
    }
};

TEST(LoadSprites, LoadsTheTenPicturesInOrderFromTheGivenDirectory)
{
    MemoryControls boxes;
    RecordingLoader files;
    // Differs from the start state in every field, so the final check proves that StartScene reset
    // it.
    SpriteState state{64, 32, "up"};
    ASSERT_EQ(StartScene(state, boxes.controls(), "/opt/velkrin", files.loader()), std::nullopt);

    // Each mask comes just before its sprite, and the background is asked for twice, once for each
    // back box.
    const std::vector<std::filesystem::path> expected = {
        "/opt/velkrin/mup.bmp",   "/opt/velkrin/up.bmp",   "/opt/velkrin/mright.bmp", "/opt/velkrin/right.bmp",
        "/opt/velkrin/mleft.bmp", "/opt/velkrin/left.bmp", "/opt/velkrin/mdown.bmp",  "/opt/velkrin/down.bmp",
        "/opt/velkrin/back.jpg",  "/opt/velkrin/back.jpg",
    };
    EXPECT_EQ(files.asked, expected);
    // Each box holds the picture of its own step and took its size.
    const testing::MemoryPictureBox* order[]
        = {&boxes.up[0],   &boxes.up[1],   &boxes.right[0], &boxes.right[1], &boxes.left[0],
           &boxes.left[1], &boxes.down[0], &boxes.down[1],  &boxes.back[0],  &boxes.back[1]};
    for (int step = 0; step < 10; ++step)
        EXPECT_EQ(order[step]->image.width(), step + 1) << "step " << step + 1;
    EXPECT_EQ(state, (SpriteState{0, 0, "right"}));
}

TEST(LoadSprites, StopsAtTheFirstFailureAndReportsItsPath)
{
    MemoryControls boxes;
    RecordingLoader files;
    files.failOn = "mup.bmp";
    SpriteState state{64, 32, "up"};
    const auto error = StartScene(state, boxes.controls(), "/opt/velkrin", files.loader());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, (LoadError{"/opt/velkrin/mup.bmp", "file not found"}));
    EXPECT_EQ(files.asked.size(), 1u);
    for (const auto* pair : {&boxes.up, &boxes.down, &boxes.left, &boxes.right, &boxes.back})
        EXPECT_EQ((*pair)[0].pictures + (*pair)[1].pictures, 0);
    EXPECT_EQ(state, (SpriteState{64, 32, "up"})) << "the start state is not set after a failure";

    // Empties the list of requests as well, so the count below starts from zero.
    files = {};
    files.failOn = "down.bmp";
    EXPECT_EQ(LoadSprites(boxes.controls(), "/d", files.loader())->path, "/d/down.bmp");
    // down.bmp is the eighth request, so the two for the background are never made.
    EXPECT_EQ(files.asked.size(), 8u);
    EXPECT_EQ(boxes.back[0].pictures, 0);
}

} // namespace
} // namespace velkrin

namespace velkrin {
namespace {

// What a front end shows again: the bounding box of the differing pixels inside the area asked.
TEST(ChangedArea, BoundsTheDifferencesWithinTheArea)
{
    const Surface was(8, 6, 0xFF102030);
    // Rect holds left, top, width and height. Changes at 1,4 and 5,1 span columns 1 to 5 and rows
    // 1 to 4, which gives {1, 1, 5, 4}.
    struct {
        const char* what;
        std::vector<std::pair<int, int>> changed;
        Rect within;
        Rect expected;
    } const cases[] = {
        {"nothing changed", {}, {0, 0, 8, 6}, {}},
        {"one pixel", {{3, 2}}, {0, 0, 8, 6}, {3, 2, 1, 1}},
        {"the first and the last pixel", {{0, 0}, {7, 5}}, {0, 0, 8, 6}, {0, 0, 8, 6}},
        {"two apart", {{1, 4}, {5, 1}}, {0, 0, 8, 6}, {1, 1, 5, 4}},
        {"a change outside the area", {{1, 1}, {6, 4}}, {4, 3, 4, 3}, {6, 4, 1, 1}},
        {"an area past the picture", {{7, 5}}, {5, 4, 10, 10}, {7, 5, 1, 1}},
    };
    for (const auto& c : cases) {
        Surface now = was;
        for (const auto& [x, y] : c.changed)
            now.setPixel(x, y, 0xFF405060);
        EXPECT_EQ(ChangedArea(now, was, c.within), c.expected) << c.what;
    }
    // Against a picture of another size, as a screen that shows nothing yet: all of the area.
    EXPECT_EQ(ChangedArea(was, Surface(), {2, 2, 20, 20}), (Rect{2, 2, 6, 4}));
}

} // namespace
} // namespace velkrin
