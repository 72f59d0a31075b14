// One frame's composition, the same source built natively and for WebAssembly, so that the two
// can be held side by side:
//
//   build/bench/bin/compose_bench          native (the bench preset)
//   node build/web/compose_bench.js        WebAssembly (the web preset)
//
// Prints the median time of one ComposeFrame over 301 rounds of 1000 frames each.

#include "fakes.h"
#include "scene/scene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace velkrin;

int main()
{
    testing::MemoryControls boxes;
    Surface back(240, 180);
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            back.setPixel(x, y, 0xFF000000 | static_cast<std::uint32_t>((x * 0x030507 + y * 0x0B0D11) & 0xFFFFFF));
    boxes.back[0].SetPicture(back);
    boxes.back[1].SetPicture(back);
    Surface mask(32, 32, Surface::kWhite);
    Surface sprite(32, 32, Surface::kWhite);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 14 * 14) {
                mask.setPixel(x, y, Surface::kBlack);
                sprite.setPixel(x, y, 0xFFC8323C);
            }
    boxes.right[0].SetPicture(mask);
    boxes.right[1].SetPicture(sprite);
    const SceneControls controls = boxes.controls();
    SpriteState state{96, 64, "right"};

    using Clock = std::chrono::steady_clock;
    constexpr int kFrames = 1000;
    std::vector<double> rounds;
    for (int round = 0; round < 301; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            state.XPos = static_cast<std::int16_t>((i % 14) * 16);
            ComposeFrame(state, controls);
        }
        rounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFrames);
    }
    std::nth_element(rounds.begin(), rounds.begin() + 150, rounds.end());
    std::printf("compose: %.3f us a frame (median of 301 rounds)\n", rounds[150]);
    return boxes.back[0].image.pixel(0, 0) == 0 ? 1 : 0; // keeps the work
}
