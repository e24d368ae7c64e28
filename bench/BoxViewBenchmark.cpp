// The Box tab with a 256 x 256 texture with alpha, three faces in view, on a view of the tab's
// size: a frame of the box while it is dragged; a new texture made ready and drawn; and all the
// tab does when shown after a Convert: the VRML box style's text read, made ready and drawn.
#include <cstdint>
#include <numbers>
#include <string>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "BoxPainter.h"
#include "LineVector.h"
#include "vellomar/ImageFieldReader.h"
#include "vellomar/ImageFieldWriter.h"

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

// The text of a picture and a mask of random pixels, in the VRML box style.
std::string BoxStyleText() {
    TRasterImage picture(kSide, kSide), mask(kSide, kSide);
    std::uint32_t seed = 12345;
    for (TRasterImage* image : {&picture, &mask})
        for (std::int32_t y = 0; y < kSide; ++y)
            for (std::int32_t x = 0; x < kSide; ++x) {
                seed = seed * 1664525u + 1013904223u;
                image->SetPixelColor(x, y, {static_cast<std::uint8_t>(seed >> 8), static_cast<std::uint8_t>(seed >> 16),
                                            static_cast<std::uint8_t>(seed >> 24)});
            }
    test::TJoinedLines join;
    TImageFieldWriter::Write(picture, &mask, {cmRGB, osVRMLBox, 32, false}, join);
    return std::move(join.Text);
}

void BM_TextToFrame(benchmark::State& state) {
    const std::string text = BoxStyleText();
    QImage view(kViewSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&view);
        DrawBox(painter, TBoxTexture(ReadImageField(text)), kThreeFaces, kViewSize);
    }
}

BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewTextureAndFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
