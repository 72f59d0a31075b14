// One frame of the scene built four ways, side by side:
//   compose   - the program's own composition: restore, mask pass, sprite pass
//   memcpy    - copying the scene's bytes once, the floor for any way of doing it
//   qpainter_rop - the same frame with QPainter's raster operations on a QImage
//   qpainter_alpha - QPainter drawing a premultiplied ARGB sprite over the background
// After the runs it prints each time relative to memcpy and compose.

#include "../tests/fakes.h"
#include "scene/scene.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>

using namespace velkrin;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 180;
constexpr int kX = 96;
constexpr int kY = 64;

Surface backgroundSurface()
{
    Surface s(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            s.setPixel(x, y, static_cast<std::uint32_t>((x * 0x030507 + y * 0x0B0D11) & 0xFFFFFF));
    return s;
}

// A round sprite: opaque inside a circle, transparent outside.
bool opaque(int x, int y) { return (x - 16) * (x - 16) + (y - 16) * (y - 16) < 14 * 14; }

void composeFrame(benchmark::State& state)
{
    testing::MemoryControls boxes;
    boxes.back[0].SetPicture(backgroundSurface());
    boxes.back[1].SetPicture(backgroundSurface());
    Surface mask(32, 32, Surface::kWhite);
    Surface sprite(32, 32, Surface::kWhite);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (opaque(x, y)) {
                mask.setPixel(x, y, Surface::kBlack);
                sprite.setPixel(x, y, 0xC8323C);
            }
    boxes.right[0].SetPicture(mask);
    boxes.right[1].SetPicture(sprite);
    const SceneControls controls = boxes.controls();
    const SpriteState sprite_state{kX, kY, "right"};
    for (auto _ : state) {
        ComposeFrame(sprite_state, controls);
        benchmark::DoNotOptimize(boxes.back[0].Image().data());
        benchmark::ClobberMemory();
    }
}

void memcpyFrame(benchmark::State& state)
{
    const Surface back = backgroundSurface();
    Surface scene(kWidth, kHeight);
    const std::size_t bytes = static_cast<std::size_t>(back.bytesPerLine()) * kHeight;
    for (auto _ : state) {
        std::memcpy(scene.data(), back.data(), bytes);
        benchmark::DoNotOptimize(scene.data());
        benchmark::ClobberMemory();
    }
}

QImage backgroundImage()
{
    const Surface s = backgroundSurface();
    return QImage(reinterpret_cast<const uchar*>(s.data()), kWidth, kHeight, s.bytesPerLine(), QImage::Format_RGB32)
        .copy();
}

void qpainterRopFrame(benchmark::State& state)
{
    const QImage back = backgroundImage();
    QImage scene(kWidth, kHeight, QImage::Format_RGB32);
    QImage mask(32, 32, QImage::Format_RGB32);
    QImage sprite(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            mask.setPixel(x, y, opaque(x, y) ? 0xFF000000 : 0xFFFFFFFF);
            sprite.setPixel(x, y, opaque(x, y) ? 0xFFC8323C : 0xFFFFFFFF);
        }
    for (auto _ : state) {
        QPainter p(&scene);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, back);
        p.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination);
        p.drawImage(kX, kY, mask);
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(kX, kY, sprite);
        p.end();
        benchmark::DoNotOptimize(scene.constBits());
        benchmark::ClobberMemory();
    }
}

void qpainterAlphaFrame(benchmark::State& state)
{
    const QImage back = backgroundImage();
    QImage scene(kWidth, kHeight, QImage::Format_RGB32);
    QImage sprite(32, 32, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            sprite.setPixel(x, y, opaque(x, y) ? 0xFFC8323C : 0x00000000);
    for (auto _ : state) {
        QPainter p(&scene);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, back);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(kX, kY, sprite);
        p.end();
        benchmark::DoNotOptimize(scene.constBits());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(composeFrame)->Name("compose");
BENCHMARK(memcpyFrame)->Name("memcpy");
BENCHMARK(qpainterRopFrame)->Name("qpainter_rop");
BENCHMARK(qpainterAlphaFrame)->Name("qpainter_alpha");

// Keeps each benchmark's time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    if (t.contains("compose") && t.contains("memcpy") && t.contains("qpainter_rop") && t.contains("qpainter_alpha")) {
        std::printf("\ncompose / memcpy          = %.2f  (goal <= 1.10)\n", t.at("compose") / t.at("memcpy"));
        std::printf("qpainter_rop / compose    = %.2f  (goal >= 1.6)\n", t.at("qpainter_rop") / t.at("compose"));
        std::printf("qpainter_alpha / compose  = %.2f\n", t.at("qpainter_alpha") / t.at("compose"));
    }
    benchmark::Shutdown();
    return 0;
}
