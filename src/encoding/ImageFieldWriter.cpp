#include "vellomar/ImageFieldWriter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "LineBuffer.h"
#include "PixelTokens.h"
#include "StyleFrames.h"
#include "vellomar/PixelEncoding.h"

namespace vellomar {

namespace {

// Decimal numbers are never upper-cased and never padded.
std::string HeaderLine(const TStyleFrame& frame, const TRasterImage& image, int components) {
    std::string line;
    line.append(frame.LineOpening).append(frame.HeaderWord);
    line.append(std::to_string(image.Width())).append(" ");
    line.append(std::to_string(image.Height())).append(" ");
    line.append(std::to_string(components)).append(frame.LineClosing);
    return line;
}

// A longer line goes to the output in pieces of this many tokens (at most 768 KiB), so that a wide
// row at a large PixelsPerLine is never held whole: one line can take the whole row.
constexpr std::int32_t kPieceTokens = 65536;

// A line holds at most max(1, PixelsPerLine) tokens, and never tokens of two rows; the buffer holds
// one piece of it.
std::size_t MaxTokensPerPiece(std::int32_t pixelsPerLine, std::int32_t width) {
    return static_cast<std::size_t>(std::min({std::max(pixelsPerLine, 1), width, kPieceTokens}));
}

// Mode and mask presence are template arguments so that the pixel value folds to the few
// operations one case needs. tokens is taken by value: a local copy stays in registers while the
// loop stores characters, which could otherwise alias it.
template <TColorMode Mode, bool Masked>
void WriteRows(const TRasterImage& image, const TRasterImage* mask, std::int32_t pixelsPerLine,
               const TTokenWriter tokens, const TLineBuffer& line, TOutputLines& output) {
    const std::int32_t width = image.Width();
    const std::int32_t perLine = std::max(pixelsPerLine, 1);
    for (std::int32_t y = image.Height() - 1; y >= 0; --y) { // bottom row first
        const std::uint8_t* row = image.Row(y);
        const std::uint8_t* maskRow = Masked ? mask->Row(y) : nullptr;
        // Cut the row into full lines of perLine tokens, then one line with the rest. That last line
        // ends the row: it is empty when the row fills its lines exactly (or has no pixels).
        for (std::int32_t x = 0;;) {
            const std::int32_t count = std::min(width - x, perLine);
            const std::int32_t end = x + count;
            char* p = line.Start();
            bool continued = false; // pieces of this line handed over already
            for (;;) {
                for (const std::int32_t pieceEnd = end - x > kPieceTokens ? x + kPieceTokens : end; x < pieceEnd; ++x) {
                    p = tokens.Put(p, RowPixelValue(row, maskRow, Mode, x));
                    *p++ = ' ';
                }
                if (x == end)
                    break;
                output.AddPiece(line.Piece(p, continued));
                continued = true;
                p = line.Start();
            }
            if (count < perLine) {
                output.EndLine(line.Finish(p, continued)); // every token keeps its separator
                break;
            }
            output.EndLine(line.Finish(p - 1, continued)); // no separator after a full line's last token
        }
        if (output.Failed())
            return;
    }
}

template <TColorMode Mode>
void WriteRows(const TRasterImage& image, const TRasterImage* mask, std::int32_t pixelsPerLine,
               const TTokenWriter tokens, const TLineBuffer& line, TOutputLines& output) {
    if (mask != nullptr)
        WriteRows<Mode, true>(image, mask, pixelsPerLine, tokens, line, output);
    else
        WriteRows<Mode, false>(image, nullptr, pixelsPerLine, tokens, line, output);
}

} // namespace

void TImageFieldWriter::Write(const TRasterImage& image, const TRasterImage* mask, const TConvertOptions& options,
                              TOutputLines& output) {
    const TStyleFrame& frame = StyleFrame(options.OutputStyle);
    for (std::string_view text : frame.Head)
        output.Add(text);

    const int components = ComponentCount(options.ColorMode, mask != nullptr);
    output.Add(HeaderLine(frame, image, components));

    const TLineBuffer line(MaxTokensPerPiece(options.PixelsPerLine, image.Width()), frame.LineOpening,
                           frame.LineClosing);
    const TTokenWriter tokens(options.Uppercase, options.PadTokens ? 2 * components : 0);
    if (options.ColorMode == cmGrayscale)
        WriteRows<cmGrayscale>(image, mask, options.PixelsPerLine, tokens, line, output);
    else
        WriteRows<cmRGB>(image, mask, options.PixelsPerLine, tokens, line, output);
    if (output.Failed())
        return;

    for (std::string_view text : frame.Trailer)
        output.Add(text);
}

} // namespace vellomar
