// The field's text made in blocks on worker threads: the same bytes as the lines, in order, in
// bounded blocks, whether the rows come from memory or from a reader of their own; a sink that
// stops or throws, or rows that cannot be read, end the run cleanly.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "LineVector.h"
#include "vellomar/ImageFieldWriter.h"

namespace vellomar {
namespace {

// Varied values, so that tokens have every length.
TRasterImage MakeNoise(int width, int height, std::uint32_t seed) {
    TRasterImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (std::size_t i = 0; i < image.RowBytes(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            image.Row(y)[i] = static_cast<std::uint8_t>((seed >> 24) >> (seed % 8));
        }
    return image;
}

// The lines as Write hands them over, each followed by lineEnd.
std::string JoinedLines(const TRasterImage& image, const TRasterImage* mask, const TConvertOptions& options,
                        std::string_view lineEnd) {
    test::TLineVector lines;
    TImageFieldWriter::Write(image, mask, options, lines);
    std::string text;
    for (const std::string& line : lines.Lines)
        text.append(line).append(lineEnd);
    return text;
}

class TKeepBlocks : public TTextBlocks {
public:
    bool Put(std::string_view text) override {
        Text.append(text);
        Sizes.push_back(text.size());
        return true;
    }
    std::string Text;
    std::vector<std::size_t> Sizes;
};

// Rows as a bitmap file stores them, blue first, copied into each reader's own buffer as a file's
// rows are; from row failAt on, reading throws, as for a file cut short while it is read.
class TBlueFirstRows : public TPictureRows {
public:
    explicit TBlueFirstRows(const TRasterImage& image, std::int64_t failAt = -1)
        : TPictureRows(image.Width(), image.Height()), image_(image), failAt_(failAt) {}
    std::unique_ptr<TRowReader> Reader() const override { return std::make_unique<TReader>(*this); }

private:
    struct TReader : TRowReader {
        explicit TReader(const TBlueFirstRows& owner) : rows(owner) {}
        TRun Read(std::int64_t first, std::int64_t end, std::int64_t left, std::int64_t right) override {
            if (rows.failAt_ >= 0 && end > rows.failAt_)
                throw std::runtime_error("cut short");
            bytes.clear();
            for (std::int64_t r = first; r < end; ++r) {
                const std::uint8_t* row = rows.image_.Row(static_cast<std::int32_t>(rows.Height() - 1 - r));
                for (std::int64_t x = left; x < right; ++x)
                    bytes.insert(bytes.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
            }
            return {bytes.data(), 3 * (right - left), true};
        }
        const TBlueFirstRows& rows;
        std::vector<std::uint8_t> bytes;
    };

    const TRasterImage& image_;
    const std::int64_t failAt_;
};

TEST(TextBlocks, SameBytesAsTheLinesWhateverTheBlocksAndWorkers) {
    const TRasterImage image = MakeNoise(37, 23, 1);
    const TRasterImage mask = MakeNoise(37, 23, 2);
    const TConvertOptions settings[] = {
        {cmRGB, osPlainText, 32, false, false},  {cmRGB, osCSource, 7, true, false},
        {cmGrayscale, osVRMLBox, 37, false, false}, {cmRGB, osX3DXML, 100, false, true},
        {cmGrayscale, osCSource, -5, true, true},  {cmRGB, osX3DClassic, 1, false, false},
    };
    const TTextMaking makings[] = {
        {"\r\n", 1, 1},   // every block one token: long lines in pieces
        {"\r\n", 3, 64},  // pieces of several tokens, more workers than cores
        {"\n", 2, 300},   // a few rows or a piece of one
        {"\r\n", 2, std::size_t{1} << 20}, // one block
    };
    for (const TRasterImage* m : {static_cast<const TRasterImage*>(nullptr), &mask})
        for (const TConvertOptions& options : settings)
            for (const TTextMaking& making : makings) {
                SCOPED_TRACE(testing::Message() << "mask " << (m != nullptr) << ", style " << options.OutputStyle
                                                << ", per line " << options.PixelsPerLine << ", block "
                                                << making.BlockBytes << ", workers " << making.Workers);
                TKeepBlocks blocks;
                EXPECT_TRUE(TImageFieldWriter::WriteText(image, m, options, blocks, making));
                const std::string lines = JoinedLines(image, m, options, making.LineEnd);
                EXPECT_EQ(blocks.Text, lines);
                TKeepBlocks fromReader;
                EXPECT_TRUE(TImageFieldWriter::WriteText(TBlueFirstRows(image), m, options, fromReader, making));
                EXPECT_EQ(fromReader.Text, lines);
            }
}

TEST(TextBlocks, EmptyRowsAndNoRows) {
    const TConvertOptions options{cmRGB, osCSource, 2, false, false};
    for (const auto& [width, height] : {std::pair{0, 3}, std::pair{4, 0}, std::pair{1, 1}}) {
        const TRasterImage image(width, height);
        TKeepBlocks blocks;
        EXPECT_TRUE(TImageFieldWriter::WriteText(image, nullptr, options, blocks, {"\n", 2, 16}));
        EXPECT_EQ(blocks.Text, JoinedLines(image, nullptr, options, "\n")) << width << " x " << height;
    }
}

// A row whose one line is far longer than a block arrives in pieces of bounded size, and Write
// joins them again into that one line.
TEST(TextBlocks, LongLineComesInBoundedPieces) {
    const TRasterImage image = MakeNoise(20000, 2, 3);
    const TConvertOptions options{cmRGB, osCSource, 1 << 30, false, false};
    TKeepBlocks blocks;
    const TTextMaking making{"\r\n", 2, 4096};
    ASSERT_TRUE(TImageFieldWriter::WriteText(image, nullptr, options, blocks, making));
    for (std::size_t size : blocks.Sizes)
        EXPECT_LE(size, making.BlockBytes);
    EXPECT_GT(blocks.Sizes.size(), 20u);

    test::TLineVector lines;
    TImageFieldWriter::Write(image, nullptr, options, lines);
    ASSERT_EQ(lines.Lines.size(), 3u); // the header and one line per row
    std::string joined;
    for (const std::string& line : lines.Lines)
        joined.append(line).append("\r\n");
    EXPECT_EQ(joined, blocks.Text);
}

// The converter stops at its first failed write; a sink that throws (the view out of memory)
// ends the call with its exception. Either way no block comes after, and no worker is left behind.
TEST(TextBlocks, SinkThatStopsOrThrowsEndsTheRun) {
    const TRasterImage image = MakeNoise(64, 64, 4);
    const TConvertOptions options;
    const TTextMaking making{"\n", 3, 256};

    struct TStopAtThird : TTextBlocks {
        bool Put(std::string_view) override { return ++calls < 3; }
        int calls = 0;
    } stopping;
    EXPECT_FALSE(TImageFieldWriter::WriteText(image, nullptr, options, stopping, making));
    EXPECT_EQ(stopping.calls, 3);

    struct TThrowAtThird : TTextBlocks {
        bool Put(std::string_view) override {
            if (++calls == 3)
                throw std::runtime_error("full");
            return true;
        }
        int calls = 0;
    } throwing;
    EXPECT_THROW(TImageFieldWriter::WriteText(image, nullptr, options, throwing, making), std::runtime_error);
    EXPECT_EQ(throwing.calls, 3);
}

// Rows that cannot be read end the call with the reader's exception, wherever the failing block
// lies and however many workers wait for buffers; what was handed over before is the text's start.
TEST(TextBlocks, RowsThatCannotBeReadEndTheRun) {
    const TRasterImage image = MakeNoise(64, 64, 5);
    const TConvertOptions options;
    const std::string whole = JoinedLines(image, nullptr, options, "\n");
    for (const std::int64_t failAt : {0, 1, 30, 63})
        for (const TTextMaking& making : {TTextMaking{"\n", 1, 256}, TTextMaking{"\n", 3, 256},
                                          TTextMaking{"\n", 2, 4096}, TTextMaking{"\n", 2, 1 << 20}}) {
            SCOPED_TRACE(testing::Message() << "row " << failAt << ", workers " << making.Workers << ", block "
                                            << making.BlockBytes);
            TKeepBlocks blocks;
            EXPECT_THROW(TImageFieldWriter::WriteText(TBlueFirstRows(image, failAt), nullptr, options, blocks, making),
                         std::runtime_error);
            EXPECT_TRUE(whole.starts_with(blocks.Text));
            EXPECT_LT(blocks.Text.size(), whole.size());
        }
}

} // namespace
} // namespace vellomar
