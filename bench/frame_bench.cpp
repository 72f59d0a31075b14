// SPDX-License-Identifier: MIT
// One frame of the scene built four ways, side by side:
//   compose        - the program's own composition: restore, mask pass, sprite pass
//   restore        - its first step alone, the block transfer of the whole background
//   memcpy         - copying the scene's bytes once, the floor for any way of doing it
//   qpainter_rop   - the same frame with QPainter's raster operations on a QImage
//   qpainter_alpha - QPainter drawing a premultiplied ARGB sprite over the background
// Google Benchmark times each on its own. The ratios printed at the end come from rounds that
// alternate the four ways, so that a machine whose speed drifts during the run still gives a
// fair comparison.

#include "bench_scene.h"
#include "scene/bitblt.h"
#include "scene/scene.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace velkrin;
using namespace velkrin::bench;

namespace {

QImage backgroundImage()
{
    const Surface s = backgroundSurface();
    return QImage(reinterpret_cast<const uchar*>(s.data()), kWidth, kHeight, s.bytesPerLine(), QImage::Format_RGB32)
        .copy();
}

// The three ways below work on the same buffers, so that where the allocator and the kernel
// happened to place them (which moves a plain copy's speed by several per cent from one run
// to the next) is the same for all three, and only the work differs.
struct Compose {
    Boxes& boxes;
    SpriteState sprite{kX, kY, "right"};
    void frame() { ComposeFrame(sprite, boxes.controls); }
    const void* result() { return boxes.scene().data(); }
};

struct Restore {
    Boxes& boxes;
    void frame() { BitBlt(boxes.scene(), 0, 0, kWidth, kHeight, boxes.back(), 0, 0, SRCCOPY); }
    const void* result() { return boxes.scene().data(); }
};

struct Memcpy {
    Boxes& boxes;
    void frame()
    {
        std::memcpy(boxes.scene().data(), boxes.back().data(),
                    static_cast<std::size_t>(boxes.back().bytesPerLine()) * kHeight);
    }
    const void* result() { return boxes.scene().data(); }
};

struct QPainterRop {
    QImage back = backgroundImage();
    QImage scene{kWidth, kHeight, QImage::Format_RGB32};
    QImage mask{32, 32, QImage::Format_RGB32};
    QImage sprite{32, 32, QImage::Format_RGB32};

    QPainterRop()
    {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                mask.setPixel(x, y, opaque(x, y) ? 0xFF000000 : 0xFFFFFFFF);
                sprite.setPixel(x, y, opaque(x, y) ? 0xFFC8323C : 0xFFFFFFFF);
            }
    }
    void frame()
    {
        QPainter p(&scene);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, back);
        p.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination);
        p.drawImage(kX, kY, mask);
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(kX, kY, sprite);
    }
    const void* result() const { return scene.constBits(); }
};

struct QPainterAlpha {
    QImage back = backgroundImage();
    QImage scene{kWidth, kHeight, QImage::Format_RGB32};
    QImage sprite{32, 32, QImage::Format_ARGB32_Premultiplied};

    QPainterAlpha()
    {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                sprite.setPixel(x, y, opaque(x, y) ? 0xFFC8323C : 0x00000000);
    }
    void frame()
    {
        QPainter p(&scene);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, back);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(kX, kY, sprite);
    }
    const void* result() const { return scene.constBits(); }
};

template <typename Way>
void timeFrames(benchmark::State& state, Way& way)
{
    for (auto _ : state) {
        way.frame();
        benchmark::DoNotOptimize(way.result());
        benchmark::ClobberMemory();
    }
}

template <typename Way>
void timeWay(benchmark::State& state)
{
    Way way;
    timeFrames(state, way);
}

template <typename Way>
void timeWayOnBoxes(benchmark::State& state)
{
    Boxes boxes;
    Way way{boxes};
    timeFrames(state, way);
}

BENCHMARK(timeWayOnBoxes<Compose>)->Name("compose");
BENCHMARK(timeWayOnBoxes<Restore>)->Name("restore");
BENCHMARK(timeWayOnBoxes<Memcpy>)->Name("memcpy");
BENCHMARK(timeWay<QPainterRop>)->Name("qpainter_rop");
BENCHMARK(timeWay<QPainterAlpha>)->Name("qpainter_alpha");

template <typename Way>
void drawFrames(Way& way, int frames)
{
    for (int i = 0; i < frames; ++i) {
        way.frame();
        benchmark::DoNotOptimize(way.result());
        benchmark::ClobberMemory();
    }
}

// The program draws a frame every millisecond, so its buffers stay in the caches. A few frames
// drawn untimed first bring them back after the other ways of the round have pushed them out;
// otherwise each way would pay for the one timed before it.
template <typename Way>
double nanosPerFrame(Way& way, int frames)
{
    drawFrames(way, 10);
    const auto start = std::chrono::steady_clock::now();
    drawFrames(way, frames);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / frames;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void pairedRatios()
{
    Boxes boxes;
    Compose compose{boxes};
    Restore restore{boxes};
    Memcpy copy{boxes};
    QPainterRop rop;
    QPainterAlpha alpha;
    constexpr int kRounds = 301;
    constexpr int kFrames = 200;
    std::vector<double> toFloor, restoreToFloor, toRestore, ropToCompose, alphaToCompose;
    for (int round = 0; round < kRounds; ++round) {
        const double c = nanosPerFrame(compose, kFrames);
        const double m = nanosPerFrame(copy, kFrames);
        const double s = nanosPerFrame(restore, kFrames);
        const double r = nanosPerFrame(rop, kFrames);
        const double a = nanosPerFrame(alpha, kFrames);
        toFloor.push_back(c / m);
        restoreToFloor.push_back(s / m);
        toRestore.push_back(c / s);
        ropToCompose.push_back(r / c);
        alphaToCompose.push_back(a / c);
    }
    std::printf("\nMedians of %d alternating rounds of %d frames each:\n", kRounds, kFrames);
    std::printf("compose / memcpy          = %.3f  (goal <= 1.15)\n", median(toFloor));
    std::printf("restore / memcpy          = %.3f  (the same work, as a check on the measurement)\n",
                median(restoreToFloor));
    std::printf("compose / restore         = %.3f  (what the two sprite passes add)\n", median(toRestore));
    std::printf("qpainter_rop / compose    = %.3f  (goal >= 1.6)\n", median(ropToCompose));
    std::printf("qpainter_alpha / compose  = %.3f\n", median(alphaToCompose));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pairedRatios();
    return 0;
}
