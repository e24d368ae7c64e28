/*
 * Checks WriteTexturePng by writing textures into an in-memory stream and decoding them again with
 * libspng. RoundTrip returns the decoded header and the raw samples. One test matches each
 * component count from 1 to 4 with a PNG colour type and a byte order. Another checks that a
 * texture with zero width or height reports NoPixels and writes no byte. Textures hold one packed
 * value for each pixel with the bottom row first, while the PNG stores the top row first.
 */
#include <gtest/gtest.h>

#include <spng.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "vellomar/TexturePng.h"

namespace {

using namespace vellomar;

struct TDecoded {
    spng_ihdr Header{};
    std::vector<std::uint8_t> Bytes; // the file's own sample layout, top row first
};

// Writes the texture into memory and decodes it again with the library's decoder.
TDecoded RoundTrip(const TSFImage& texture) {
    char* data = nullptr;
    std::size_t size = 0;
    // The buffer that open_memstream fills is only final after fclose, so the stream is closed
    // before data and size are read.
    std::FILE* out = open_memstream(&data, &size);
    EXPECT_EQ(WriteTexturePng(texture, out), TPngWrite::Written);
    std::fclose(out);
    const std::unique_ptr<char, decltype(&std::free)> png(data, &std::free);

    TDecoded decoded;
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
    EXPECT_EQ(spng_set_png_buffer(ctx.get(), data, size), 0);
    EXPECT_EQ(spng_get_ihdr(ctx.get(), &decoded.Header), 0);
    std::size_t length = 0;
    // SPNG_FMT_PNG keeps the file's own channels and bit depth, so the bytes show exactly what was
    // written.
    EXPECT_EQ(spng_decoded_image_size(ctx.get(), SPNG_FMT_PNG, &length), 0);
    decoded.Bytes.resize(length);
    EXPECT_EQ(spng_decode_image(ctx.get(), decoded.Bytes.data(), length, SPNG_FMT_PNG, 0), 0);
    return decoded;
}

TEST(TexturePng, EachComponentCountHasItsColourTypeAndTheTopRowComesFirst) {
    struct TCase {
        int Components;
        std::uint8_t ColourType;
        std::vector<std::uint32_t> Pixels; // 2 x 2, bottom row first
        // Example with two components: 0x0506 is the top-left pixel and 0xff00 the top-right,
        // giving 5, 6, 0xff, 0 first; the bottom row 0x0102, 0x0304 gives 1, 2, 3, 4, with the
        // high byte of each value first.
        std::vector<std::uint8_t> Bytes;   // top row first
    };
    const TCase cases[] = {
        {1, SPNG_COLOR_TYPE_GRAYSCALE, {0x01, 0x02, 0x03, 0xff}, {0x03, 0xff, 0x01, 0x02}},
        {2, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, {0x0102, 0x0304, 0x0506, 0xff00}, {5, 6, 0xff, 0, 1, 2, 3, 4}},
        {3, SPNG_COLOR_TYPE_TRUECOLOR, {0x010203, 0x040506, 0x070809, 0xff0000},
         {7, 8, 9, 0xff, 0, 0, 1, 2, 3, 4, 5, 6}},
        {4, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, {0x01020304, 0x05060708, 0x090a0b0c, 0xff0000ff},
         {9, 10, 11, 12, 0xff, 0, 0, 0xff, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        const TDecoded decoded = RoundTrip({2, 2, c.Components, c.Pixels, ""});
        EXPECT_EQ(decoded.Header.width, 2u);
        EXPECT_EQ(decoded.Header.height, 2u);
        EXPECT_EQ(decoded.Header.bit_depth, 8);
        EXPECT_EQ(decoded.Header.color_type, c.ColourType) << c.Components;
        EXPECT_EQ(decoded.Bytes, c.Bytes) << c.Components;
    }
}

TEST(TexturePng, ATextureWithoutPixelsWritesNothing) {
    // The three cases cover zero width and height, zero width alone with height 5, and zero height
    // alone with width 5.
    for (const TSFImage& empty : {TSFImage{0, 0, 0, {}, ""}, TSFImage{0, 5, 3, {}, ""}, TSFImage{5, 0, 1, {}, ""}}) {
        char* data = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&data, &size);
        EXPECT_EQ(WriteTexturePng(empty, out), TPngWrite::NoPixels);
        std::fclose(out);
        EXPECT_EQ(size, 0u);
        std::free(data);
    }
}

} // namespace
