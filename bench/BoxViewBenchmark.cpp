// The Box tab with a 256 x 256 texture with alpha, three faces in view, on a view of the tab's
// size: a frame of the box while it is dragged, and a new texture made ready and drawn.
#include <cstdint>
#include <numbers>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "BoxPainter.h"

namespace {

using namespace vellomar;

constexpr int kSide = 256;
const QSize kViewSize(277, 239); // the Box tab in the window
const TRotation kThreeFaces = TRotation::AboutX(std::numbers::pi / 9) * TRotation::AboutY(std::numbers::pi / 6);

TSFImage Texture() {
    TSFImage texture{kSide, kSide, 4, std::vector<std::uint32_t>(kSide * kSide), {}};
    std::uint32_t seed = 12345;
    for (std::uint32_t& value : texture.Pixels) value = seed = seed * 1664525u + 1013904223u;
    return texture;
}

void BM_DrawFrame(benchmark::State& state) {
    const TBoxTexture texture(Texture());
    QImage view(kViewSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&view);
        DrawBox(painter, texture, kThreeFaces, kViewSize);
    }
}

void BM_NewTextureAndFrame(benchmark::State& state) {
    const TSFImage texture = Texture();
    QImage view(kViewSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&view);
        DrawBox(painter, TBoxTexture(texture), kThreeFaces, kViewSize);
    }
}

BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewTextureAndFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
