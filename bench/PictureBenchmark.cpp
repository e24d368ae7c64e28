// LoadPictureFile of a 4096 x 4096 PNG and JPEG against the library's own decoding of the same file
// into a bare buffer, so what the loader adds shows as the difference. Each case also reports the
// memory it took at its peak (peak_MiB), measured from the process's high-water mark, which is
// reset before each run.
#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "PeakMemory.h"

#include "BitmapWriter.h"
#include "JpegWriter.h"
#include "vellomar/PictureLoading.h"
#include "vellomar/RasterImage.h"

namespace {

using namespace vellomar;

// Each fixture is 4096 x 4096 pixels, so an RGB decode needs 4096 × 4096 × 3 = 50331648 bytes, 48
// MiB, before any copy.
constexpr int kSide = 4096;

// Smooth colours with some noise: compresses like a photograph, not like a flat or random picture.
TRasterImage Photo() {
    TRasterImage image(kSide, kSide);
    std::uint32_t seed = 12345;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give noise from 0 to 15 added to each channel; sums above 255 wrap
            // in the cast, so at x = 4095 with noise 15 the red is 270 - 256 = 14.
            const auto noise = static_cast<int>(seed >> 28);
            image.SetPixelColor(x, y, {static_cast<std::uint8_t>(x / 16 + noise), static_cast<std::uint8_t>(y / 16 + noise),
                                       static_cast<std::uint8_t>((x + y) / 32 + noise)});
        }
    return image;
}

test::TBytes EncodePng(const TRasterImage& picture) {
    // The context is freed by the unique_ptr, so it is released even when the encode below throws.
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    // Encoding into memory lets spng_get_png_buffer hand back the whole file afterwards.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = ihdr.height = kSide;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx.get(), &ihdr);
    // The whole pixel block goes in as one span of RowBytes × 4096 bytes; SPNG_ENCODE_FINALIZE
    // ends the stream, so the buffer holds a complete file.
    if (spng_encode_image(ctx.get(), picture.Row(0), picture.RowBytes() * kSide, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
        throw std::runtime_error("cannot encode the PNG fixture");
    std::size_t size = 0;
    int error = 0;
    // libspng's buffer belongs to the caller and is released with free, so it is held with
    // std::free as deleter until copied out.
    std::unique_ptr<void, decltype(&std::free)> png(spng_get_png_buffer(ctx.get(), &size, &error), std::free);
    const auto* bytes = static_cast<const std::uint8_t*>(png.get());
    return test::TBytes(bytes, bytes + size);
}

struct TFixtureFiles {
    test::TTempDir dir;
    std::string png;
    std::string jpeg;

    TFixtureFiles() {
        const TRasterImage photo = Photo();
        png = dir.Write("large.png", EncodePng(photo));
        jpeg = dir.Write("large.jpg", test::BuildJpeg(photo, test::TJpegKind::jkColour, 90));
        // The sizes go to stderr, apart from the benchmark report.
        std::fprintf(stderr, "PNG file %ju bytes, JPEG file %ju bytes\n", std::uintmax_t{std::filesystem::file_size(png)},
                     std::uintmax_t{std::filesystem::file_size(jpeg)});
    }
};

const TFixtureFiles& Files() {
    // Built once on first call, which each benchmark makes before its timed loop, so encoding both
    // files is never timed; the files live until exit.
    static const TFixtureFiles files;
    return files;
}

template <class TRun>
void Measure(benchmark::State& state, TRun run) {
    double peak = 0;
    for (auto _ : state) {
        // Timing is paused while TPeakMemory trims the heap and resets the high-water mark, so
        // only run() is timed.
        state.PauseTiming();
        const TPeakMemory memory;
        state.ResumeTiming();
        run();
        state.PauseTiming();
        // The largest growth over all iterations is kept, e.g. about 48 MiB for one RGB picture.
        peak = std::max(peak, memory.MiB());
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peak;
}

// The member pointer picks which fixture file to load, so one function serves the PNG and JPEG
// cases.
void BM_LoadPictureFile(benchmark::State& state, const std::string TFixtureFiles::*file) {
    const std::string& name = Files().*file;
    Measure(state, [&] {
        const TRasterImage image = LoadPictureFile(name);
        benchmark::DoNotOptimize(image.Row(0));
    });
}

// libspng reading the file itself and decoding to RGB into a buffer of its own.
void BM_SpngDecode(benchmark::State& state) {
    const std::string& name = Files().png;
    Measure(state, [&] {
        std::FILE* file = std::fopen(name.c_str(), "rb");
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_file(ctx, file);
        std::size_t size = 0;
        // The size is asked for RGB8, the same format decoded below, so the buffer fits exactly.
        spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &size);
        std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[size]);
        if (spng_decode_image(ctx, pixels.get(), size, SPNG_FMT_RGB8, 0) != 0)
            state.SkipWithError("spng cannot decode the fixture");
        benchmark::DoNotOptimize(pixels.get());
        // The context is freed before the file it reads from is closed.
        spng_ctx_free(ctx);
        std::fclose(file);
    });
}

// The file read whole with fread, then TurboJPEG decoding to RGB into a buffer of its own.
void BM_TurboJpegDecode(benchmark::State& state) {
    const std::string& name = Files().jpeg;
    Measure(state, [&] {
        std::FILE* file = std::fopen(name.c_str(), "rb");
        // Seeking to the end and back gives the file's length for one whole read.
        std::fseek(file, 0, SEEK_END);
        const auto length = static_cast<std::size_t>(std::ftell(file));
        std::fseek(file, 0, SEEK_SET);
        std::unique_ptr<std::uint8_t[]> jpeg(new std::uint8_t[length]);
        const std::size_t got = std::fread(jpeg.get(), 1, length, file);
        std::fclose(file);
        tjhandle handle = tjInitDecompress();
        int width = 0, height = 0, subsampling = 0, colourSpace = 0;
        // The header supplies width and height, needed to size the output buffer.
        tjDecompressHeader3(handle, jpeg.get(), got, &width, &height, &subsampling, &colourSpace);
        std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[3 * std::size_t(width) * std::size_t(height)]);
        // A pitch of 0 lets TurboJPEG take width × 3 bytes per row for TJPF_RGB.
        if (tjDecompress2(handle, jpeg.get(), got, pixels.get(), width, 0, height, TJPF_RGB, 0) != 0)
            state.SkipWithError("TurboJPEG cannot decode the fixture");
        benchmark::DoNotOptimize(pixels.get());
        tjDestroy(handle);
    });
}

// Each library baseline shares a name prefix with its loader case, so the two print side by side.
BENCHMARK(BM_SpngDecode)->Name("LoadPng/spng-decode")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPictureFile, png, &TFixtureFiles::png)->Name("LoadPng/LoadPictureFile")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurboJpegDecode)->Name("LoadJpeg/turbojpeg-decode")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPictureFile, jpeg, &TFixtureFiles::jpeg)->Name("LoadJpeg/LoadPictureFile")->Unit(benchmark::kMillisecond);

} // namespace
