#include "vellomar/ImageFieldWriter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "LineBuffer.h"
#include "PixelTokens.h"
#include "StyleFrames.h"
#include "vellomar/PixelEncoding.h"

namespace vellomar {

namespace {

// Decimal numbers are never upper-cased and never padded. In a JSON array a comma follows the
// component count only when values follow it.
std::string HeaderLine(const TStyleFrame& frame, const TRasterImage& image, int components) {
    std::string line;
    line.append(frame.LineOpening).append(frame.HeaderWord);
    line.append(std::to_string(image.Width())).append(frame.HeaderSeparator);
    line.append(std::to_string(image.Height())).append(frame.HeaderSeparator);
    line.append(std::to_string(components));
    if (frame.JsonArray && image.Width() > 0 && image.Height() > 0)
        line.append(",");
    line.append(frame.LineClosing);
    return line;
}

// A line holds at most max(1, PixelsPerLine) tokens, and never tokens of two rows.
std::size_t MaxTokensPerLine(std::int32_t pixelsPerLine, std::int32_t width) {
    return static_cast<std::size_t>(std::min(std::max(pixelsPerLine, 1), width));
}

// Mode and mask presence are template arguments so that the pixel value folds to the few
// operations one case needs. tokens is taken by value: a local copy stays in registers while the
// loop stores characters, which could otherwise alias it. The decimal writer makes a JSON array:
// a comma after every value but the last.
template <TColorMode Mode, bool Masked, class TTokens>
void WriteRows(const TRasterImage& image, const TRasterImage* mask, std::int32_t pixelsPerLine,
               const TTokens tokens, const TLineBuffer& line, TOutputLines& output) {
    constexpr bool kCommas = std::is_same_v<TTokens, TDecimalTokenWriter>;
    const std::int32_t width = image.Width();
    const std::int32_t perLine = std::max(pixelsPerLine, 1);
    for (std::int32_t y = image.Height() - 1; y >= 0; --y) { // bottom row first
        const std::uint8_t* row = image.Row(y);
        const std::uint8_t* maskRow = Masked ? mask->Row(y) : nullptr;
        // Cut the row into full lines of perLine tokens, then one line with the rest. That last line
        // ends the row: it is empty when the row fills its lines exactly (or has no pixels).
        for (std::int32_t x = 0;;) {
            const std::int32_t count = std::min(width - x, perLine);
            char* p = line.Start();
            for (const std::int32_t end = x + count; x < end; ++x) {
                p = tokens.Put(p, RowPixelValue(row, maskRow, Mode, x));
                if constexpr (kCommas)
                    *p++ = ',';
                *p++ = ' ';
            }
            if (kCommas && y == 0 && x == width && count > 0) {
                p -= 2; // the last value of all ends the array: no comma after it
                *p++ = ' ';
            }
            if (count < perLine) {
                output.Add(line.Finish(p)); // every token keeps its separator
                break;
            }
            output.Add(line.Finish(p - 1)); // no separator after a full line's last token
        }
        if (output.Failed())
            return;
    }
}

template <TColorMode Mode, class TTokens>
void WriteRows(const TRasterImage& image, const TRasterImage* mask, std::int32_t pixelsPerLine,
               const TTokens tokens, const TLineBuffer& line, TOutputLines& output) {
    if (mask != nullptr)
        WriteRows<Mode, true>(image, mask, pixelsPerLine, tokens, line, output);
    else
        WriteRows<Mode, false>(image, nullptr, pixelsPerLine, tokens, line, output);
}

template <class TTokens>
void WriteRows(TColorMode mode, const TRasterImage& image, const TRasterImage* mask, std::int32_t pixelsPerLine,
               const TTokens tokens, const TLineBuffer& line, TOutputLines& output) {
    if (mode == cmGrayscale)
        WriteRows<cmGrayscale>(image, mask, pixelsPerLine, tokens, line, output);
    else
        WriteRows<cmRGB>(image, mask, pixelsPerLine, tokens, line, output);
}

} // namespace

void TImageFieldWriter::Write(const TRasterImage& image, const TRasterImage* mask, const TConvertOptions& options,
                              TOutputLines& output) {
    const TStyleFrame& frame = StyleFrame(options.OutputStyle);
    for (std::string_view text : frame.Head)
        output.Add(text);

    const int components = ComponentCount(options.ColorMode, mask != nullptr);
    output.Add(HeaderLine(frame, image, components));

    const TLineBuffer line(MaxTokensPerLine(options.PixelsPerLine, image.Width()), frame.LineOpening,
                           frame.LineClosing);
    if (frame.JsonArray)
        WriteRows(options.ColorMode, image, mask, options.PixelsPerLine, TDecimalTokenWriter(), line, output);
    else
        WriteRows(options.ColorMode, image, mask, options.PixelsPerLine,
                  TTokenWriter(options.Uppercase, options.PadTokens ? 2 * components : 0), line, output);
    if (output.Failed())
        return;

    for (std::string_view text : frame.Trailer)
        output.Add(text);
}

} // namespace vellomar
