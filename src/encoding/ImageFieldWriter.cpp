#include "vellomar/ImageFieldWriter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "BlockPipeline.h"
#include "PixelTokens.h"
#include "RowBlocks.h"
#include "StyleFrames.h"
#include "vellomar/PixelEncoding.h"

namespace vellomar {

namespace {

// Decimal numbers are never upper-cased and never padded. In a JSON array a comma follows the
// component count only when values follow it.
std::string HeaderLine(const TStyleFrame& frame, std::int32_t width, std::int32_t height, int components) {
    std::string line;
    line.append(frame.LineOpening).append(frame.HeaderWord);
    line.append(std::to_string(width)).append(frame.HeaderSeparator);
    line.append(std::to_string(height)).append(frame.HeaderSeparator);
    line.append(std::to_string(components));
    if (frame.JsonArray && width > 0 && height > 0)
        line.append(",");
    line.append(frame.LineClosing);
    return line;
}

// Whole lines of the frame, each followed by the line end.
std::string FrameText(std::span<const std::string_view> frameLines, std::string_view lineEnd) {
    std::string text;
    for (std::string_view line : frameLines)
        text.append(line).append(lineEnd);
    return text;
}

// A line's opening or closing: a few bytes, copied inline rather than by a call to memcpy.
char* PutText(char* p, std::string_view text) noexcept {
    for (const char c : text)
        *p++ = c;
    return p;
}

// Everything one call needs to make any block of the pixel lines.
struct TPixelLines {
    std::int64_t width;
    std::int64_t height;
    std::int64_t perLine; // >= 1
    TTokenWriter tokens;
    std::string_view opening;
    std::string_view closing; // with the line end after it
};

// Tokens [first, end) of one text row, whose pixel first is at row (and at maskRow in the mask).
// A line starts at every multiple of perLine; a full line ends without a separator after its last
// token, and the row's end ends the line it is in, which holds the rest of the row (each token
// followed by a separator) or, when the row filled its last line exactly, nothing. Mode, mask
// presence and the order of a pixel's bytes are template arguments so that the pixel value folds
// to the few operations one case needs; tokens is copied so that it stays in registers while the
// loop stores characters, which could otherwise alias it. A JSON array takes decimal values with a
// comma after every one but the last of the field, which lastRow holds.
template <TColorMode Mode, bool Masked, bool Json, bool BlueFirst>
char* PutRowPiece(const TPixelLines& lines, const std::uint8_t* row, const std::uint8_t* maskRow, bool lastRow,
                  std::int64_t first, std::int64_t end, char* p) noexcept {
    using TTokens = std::conditional_t<Json, TDecimalTokenWriter, TTokenWriter>;
    const TTokens tokens = [&] {
        if constexpr (Json)
            return TDecimalTokenWriter();
        else
            return lines.tokens;
    }();
    const std::int64_t perLine = lines.perLine;
    std::int64_t filled = first % perLine; // tokens already in the line that x is in
    for (std::int64_t x = first; x < end;) {
        if (filled == 0)
            p = PutText(p, lines.opening);
        const std::int64_t stop = std::min(end, x + (perLine - filled));
        filled += stop - x;
        // row (and maskRow) step on to pixel x: pointers keep the loop's few registers free.
        const std::uint8_t* const stopPixel = row + 3 * (stop - x);
        for (; row < stopPixel; row += 3) {
            p = tokens.Put(p, RowPixelValue(row, maskRow, Mode, 0, BlueFirst));
            if constexpr (Masked)
                maskRow += 3;
            if constexpr (Json)
                *p++ = ',';
            *p++ = ' ';
        }
        x = stop;
        if (Json && lastRow && x == lines.width) { // the field's last value ends the array
            *(p - 2) = ' ';
            --p;
        }
        if (filled == perLine) {
            p = PutText(p - 1, lines.closing); // no separator after a full line's last token
            filled = 0;
        }
    }
    if (end == lines.width) {
        if (filled == 0)
            p = PutText(p, lines.opening); // the line without tokens
        p = PutText(p, lines.closing);
    }
    return p;
}

// The rows of a block, read by the worker's own reader; the mask is in memory.
template <TColorMode Mode, bool Masked, bool Json, bool BlueFirst>
char* PutRows(const TPixelLines& lines, const TRasterImage* mask, const TRowBlocks::TBlock& block,
              const TRowReader::TRun& image, char* p) noexcept {
    for (std::int64_t row = block.FirstRow; row < block.EndRow; ++row) { // bottom row first
        const std::ptrdiff_t i = row - block.FirstRow;
        const std::uint8_t* maskRow =
            Masked ? mask->Row(static_cast<std::int32_t>(lines.height - 1 - row)) + 3 * block.First : nullptr;
        p = PutRowPiece<Mode, Masked, Json, BlueFirst>(lines, image.At + i * image.Step, maskRow,
                                                       row == lines.height - 1, block.First, block.End, p);
    }
    return p;
}

template <TColorMode Mode, bool Masked, bool Json>
std::size_t PutBlock(const TPixelLines& lines, const TRasterImage* mask, const TRowBlocks::TBlock& block,
                     TRowReader& reader, char* start) {
    const TRowReader::TRun image = reader.Read(block.FirstRow, block.EndRow, block.First, block.End);
    char* const end = image.BlueFirst ? PutRows<Mode, Masked, Json, true>(lines, mask, block, image, start)
                                      : PutRows<Mode, Masked, Json, false>(lines, mask, block, image, start);
    return static_cast<std::size_t>(end - start);
}

using TPutBlock = std::size_t (*)(const TPixelLines&, const TRasterImage*, const TRowBlocks::TBlock&, TRowReader&,
                                  char*);

template <bool Json>
TPutBlock BlockMaker(TColorMode mode, bool masked) noexcept {
    if (mode == cmGrayscale)
        return masked ? PutBlock<cmGrayscale, true, Json> : PutBlock<cmGrayscale, false, Json>;
    return masked ? PutBlock<cmRGB, true, Json> : PutBlock<cmRGB, false, Json>;
}

// Hands the text over as lines, cut at the line feeds; a line that goes on past a block is handed
// over in pieces (TOutputLines::AddPiece), so that it is never held whole here.
// Asks the output whether it Failed at the end of every row (and, for a picture without rows,
// after the header line), and stops there when it did.
class TLineSplitter : public TTextBlocks {
public:
    // linesBeforeRows: the frame's head and the header line.
    TLineSplitter(TOutputLines& output, std::uint64_t linesBeforeRows, std::uint64_t linesPerRow, std::uint64_t rows)
        : output_(output),
          linesPerRow_(linesPerRow),
          nextCheck_(linesBeforeRows + (rows > 0 ? linesPerRow : 0)),
          lastCheck_(linesBeforeRows + rows * linesPerRow) {}

    bool Put(std::string_view text) override {
        for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n')) {
            output_.EndLine(text.substr(0, lf));
            text.remove_prefix(lf + 1);
            if (++added_ == nextCheck_) {
                if (output_.Failed())
                    return false;
                nextCheck_ = nextCheck_ < lastCheck_ ? nextCheck_ + linesPerRow_ : 0;
            }
        }
        if (!text.empty())
            output_.AddPiece(text); // a line that goes on into the next block
        return true;
    }

private:
    TOutputLines& output_;
    std::uint64_t added_ = 0;
    const std::uint64_t linesPerRow_;
    std::uint64_t nextCheck_; // 0 once the rows are over
    const std::uint64_t lastCheck_;
};

} // namespace

bool TImageFieldWriter::WriteText(const TPictureRows& image, const TRasterImage* mask, const TConvertOptions& options,
                                  TTextBlocks& output, const TTextMaking& making) {
    const TStyleFrame& frame = StyleFrame(options.OutputStyle);
    const std::string_view lineEnd = making.LineEnd;
    const int components = ComponentCount(options.ColorMode, mask != nullptr);

    std::string head = FrameText(frame.Head, lineEnd);
    head.append(HeaderLine(frame, image.Width(), image.Height(), components)).append(lineEnd);
    if (!output.Put(head))
        return false;

    const std::string closing = std::string(frame.LineClosing).append(lineEnd);
    const TPixelLines lines{image.Width(),
                            image.Height(),
                            std::max(options.PixelsPerLine, 1),
                            TTokenWriter(options.Uppercase, options.PadTokens ? 2 * components : 0),
                            frame.LineOpening,
                            closing};
    const TRowBlocks blocks(image.Width(), image.Height(), static_cast<std::int32_t>(lines.perLine),
                            frame.LineOpening.size() + closing.size(), making.BlockBytes);
    const TPutBlock putBlock = frame.JsonArray ? BlockMaker<true>(options.ColorMode, mask != nullptr)
                                               : BlockMaker<false>(options.ColorMode, mask != nullptr);
    // Two blocks a worker, and one more, are in memory at a time: eight workers bound that on any
    // machine, and with that many the writing, not the encoding, sets the pace.
    constexpr unsigned kMostWorkers = 8;
    const unsigned workers = making.Workers != 0
                                 ? making.Workers
                                 : std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
    std::vector<std::unique_ptr<TRowReader>> readers(workers); // each made by its own worker, on its first block
    const bool complete = MakeInOrder(
        blocks.Count(), blocks.MaxBytes(), workers,
        [&](unsigned worker, std::uint64_t b, char* buffer) {
            std::unique_ptr<TRowReader>& reader = readers[worker];
            if (!reader)
                reader = image.Reader();
            return putBlock(lines, mask, blocks.Block(b), *reader, buffer);
        },
        [&](std::string_view text) { return output.Put(text); });
    if (!complete)
        return false;

    const std::string tail = FrameText(frame.Trailer, lineEnd);
    return tail.empty() || output.Put(tail);
}

bool TImageFieldWriter::WriteText(const TRasterImage& image, const TRasterImage* mask, const TConvertOptions& options,
                                  TTextBlocks& output, const TTextMaking& making) {
    return WriteText(TRasterRows(image), mask, options, output, making);
}

void TImageFieldWriter::Write(const TRasterImage& image, const TRasterImage* mask, const TConvertOptions& options,
                              TOutputLines& output) {
    // A row is its full lines and the line that ends it.
    const auto linesPerRow = static_cast<std::uint64_t>(image.Width() / std::max(options.PixelsPerLine, 1)) + 1;
    TLineSplitter lines(output, StyleFrame(options.OutputStyle).Head.size() + 1, linesPerRow,
                        static_cast<std::uint64_t>(image.Height()));
    WriteText(image, mask, options, lines, TTextMaking{});
}

} // namespace vellomar
