// SPDX-License-Identifier: MIT
// One frame's composition, the same source built natively and for WebAssembly, so that the two
// can be held side by side:
//
//   build/bench/bin/compose_bench          native (the bench preset)
//   node build/web/compose_bench.js        WebAssembly (the web preset)
//
// Prints the median time of one ComposeFrame over 301 rounds of 1000 frames each.

#include "bench_scene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace velkrin;

int main()
{
    bench::Boxes boxes;
    SpriteState state{bench::kX, bench::kY, "right"};

    using Clock = std::chrono::steady_clock;
    constexpr int kFrames = 1000;
    std::vector<double> rounds;
    for (int round = 0; round < 301; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            state.XPos = static_cast<std::int16_t>((i % 14) * 16);
            ComposeFrame(state, boxes.controls);
        }
        rounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFrames);
    }
    std::nth_element(rounds.begin(), rounds.begin() + 150, rounds.end());
    std::printf("compose: %.3f us a frame (median of 301 rounds)\n", rounds[150]);
    return boxes.scene().pixel(0, 0) == 0 ? 1 : 0; // keeps the work
}
