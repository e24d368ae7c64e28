// Reading back the text the converter writes for a 2048 x 2048 colour picture, in each style,
// against the encoder writing that text into a file: the reader should take at most twice as
// long. Each case reports its peak memory (peak_MiB): the 16 MiB texture and the read buffer for
// the streamed forms; the XML parser holds the whole image attribute as well.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "PeakMemory.h"
#include "vellomar/ImageFieldReader.h"
#include "vellomar/ImageFieldWriter.h"

namespace {

using namespace vellomar;

constexpr std::int32_t kSide = 2048;

// The lines into a file, each ended by CR LF, as the converter writes them.
class TFileLines : public TOutputLines {
public:
    explicit TFileLines(const std::string& name) : file_(std::fopen(name.c_str(), "wb")) {}
    ~TFileLines() override { std::fclose(file_); }
    void Add(std::string_view line) override {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fwrite("\r\n", 1, 2, file_);
    }

private:
    std::FILE* file_;
};

const TRasterImage& Picture() {
    static const TRasterImage picture = [] {
        TRasterImage image(kSide, kSide);
        std::mt19937 random(7);
        for (std::int32_t y = 0; y < kSide; ++y)
            for (std::int32_t x = 0; x < kSide; ++x) {
                const auto bits = random();
                image.SetPixelColor(x, y, {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                           static_cast<std::uint8_t>(bits >> 16)});
            }
        return image;
    }();
    return picture;
}

std::string TextFile(TOutputStyle style) {
    return (std::filesystem::temp_directory_path() / ("vellomar-reading-bench-" + std::to_string(style) + ".txt"))
        .string();
}

void Write(TOutputStyle style) {
    TFileLines lines(TextFile(style));
    TImageFieldWriter::Write(Picture(), nullptr, {cmRGB, style, 32, false, false}, lines);
}

void BM_WriteText(benchmark::State& state) {
    const auto style = static_cast<TOutputStyle>(state.range(0));
    Picture();
    for (auto _ : state)
        Write(style);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(TextFile(style))));
}

void BM_ReadText(benchmark::State& state) {
    const auto style = static_cast<TOutputStyle>(state.range(0));
    Write(style);
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const TPeakMemory memory;
        state.ResumeTiming();
        const TSFImage texture = ReadImageFieldFile(TextFile(style));
        benchmark::DoNotOptimize(texture.Pixels.data());
        state.PauseTiming();
        peak = std::max(peak, memory.MiB());
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peak;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(TextFile(style))));
    std::filesystem::remove(TextFile(style));
}

void Styles(benchmark::internal::Benchmark* b) {
    for (const TOutputStyle style : {osPlainText, osCSource, osVRMLBox, osX3DXML, osX3DJSON})
        b->Arg(style);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WriteText)->Apply(Styles);
BENCHMARK(BM_ReadText)->Apply(Styles);

} // namespace
