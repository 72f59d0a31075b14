// SPDX-License-Identifier: MIT
// The frame is drawn a thousand times a second: once the labels are steady, a tick must not
// touch the heap. Counting needs the global allocation functions, so this test has a binary of
// its own.

#include "fakes.h"
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined, GCC takes the free() here for the release of memory that came
// from operator new.
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
namespace velkrin {
namespace {

// Remembers the text without allocating once it has room, as the real label does.
class SteadyLabel final : public Label {
public:
    explicit SteadyLabel(std::string prefix)
        : prefix_(std::move(prefix))
    {
        text_.reserve(64);
    }
    std::string_view Prefix() const override { return prefix_; }
    void SetText(std::string_view text) override { text_.assign(text); }

private:
    std::string prefix_;
    std::string text_;
};

TEST(DrawScene, ASteadyTickAllocatesNothing)
{
    testing::MemoryControls boxes;
    for (auto* pair : {&boxes.back, &boxes.up, &boxes.down, &boxes.left, &boxes.right}) {
        (*pair)[0].SetPicture(Surface(240, 180));
        (*pair)[1].SetPicture(Surface(240, 180));
    }
    SteadyLabel x("X Pos = "), y("Y Pos = "), facing("Direction = ");
    SceneControls controls = boxes.controls();
    controls.Label1 = &x;
    controls.Label2 = &y;
    controls.Label3 = &facing;
    {
        // The count sees pixel buffers, or the checks below would prove nothing.
        const long before = allocations;
        const Surface probe(2, 2);
        ASSERT_GT(allocations, before);
    }
    // The first tick gives the fake box its copy of what a refresh showed.
    DrawScene({0, 0, "right"}, controls);
    const SpriteState states[] = {{0, 0, "right"}, {208, 144, "down"}, {-32768, 16, "left"}};
    for (const SpriteState& state : states) {
        const long before = allocations;
        for (int tick = 0; tick < 100; ++tick)
            DrawScene(state, controls);
        EXPECT_EQ(allocations - before, 0) << state.Direction;
    }
}

} // namespace
} // namespace velkrin
