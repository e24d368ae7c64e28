// Throughput of TImageFieldWriter::Write (lines) and WriteText (blocks of bytes, on one worker and
// on one per core) on a 4096 x 4096 colour picture, 32 values per line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "vellomar/ImageFieldWriter.h"

namespace {

using namespace vellomar;

constexpr int kSide = 4096;

const TRasterImage& Picture() {
    static const TRasterImage image = [] {
        TRasterImage img(kSide, kSide);
        std::uint32_t seed = 12345;
        for (int y = 0; y < kSide; ++y) {
            std::uint8_t* row = img.Row(y);
            for (std::size_t i = 0; i < img.RowBytes(); ++i) {
                seed = seed * 1664525u + 1013904223u; // varied digit counts, like a photograph
                row[i] = static_cast<std::uint8_t>(seed >> 24);
            }
        }
        return img;
    }();
    return image;
}

class TDiscardLines : public TOutputLines {
public:
    void Add(std::string_view line) override { bytes += line.size() + 2; }
    std::size_t bytes = 0;
};

class TKeepLines : public TOutputLines {
public:
    void Add(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

template <typename Sink>
void BM_Write(benchmark::State& state) {
    const TRasterImage& image = Picture();
    const TConvertOptions options{cmRGB, osPlainText, 32, false};
    std::size_t bytes = 0;
    for (auto _ : state) {
        Sink sink;
        TImageFieldWriter::Write(image, nullptr, options, sink);
        if constexpr (requires { sink.bytes; })
            bytes += sink.bytes;
        else
            for (const std::string& l : sink.lines)
                bytes += l.size() + 2;
        benchmark::DoNotOptimize(sink);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes)); // text as saved, CR LF included
}

class TDiscardBlocks : public TTextBlocks {
public:
    bool Put(std::string_view text) override {
        bytes += text.size();
        return true;
    }
    std::size_t bytes = 0;
};

// The text as the converter makes it, CR LF included, on state.range(0) workers (0: one per core).
void BM_WriteText(benchmark::State& state) {
    const TRasterImage& image = Picture();
    const TConvertOptions options{cmRGB, osPlainText, 32, false};
    const TTextMaking making{"\r\n", static_cast<unsigned>(state.range(0))};
    std::size_t bytes = 0;
    for (auto _ : state) {
        TDiscardBlocks sink;
        TImageFieldWriter::WriteText(image, nullptr, options, sink, making);
        bytes += sink.bytes;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// Real time: the encoding runs on worker threads, whose CPU time the calling thread does not see.
BENCHMARK(BM_Write<TDiscardLines>)->Name("Write/discard")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Write<TKeepLines>)->Name("Write/keep")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteText)->Name("WriteText/workers")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
