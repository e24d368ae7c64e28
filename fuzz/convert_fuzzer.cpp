// From bytes to text lines, the way a conversion goes: a picture and a mask cut from the input
// are written to files and read back through the file reader, the mask rules decide on the mask,
// and the encoder writes the lines, which must equal those of the plain reference encoder below.
// The picture's rows read from its file as the converter reads them, a few at a time on worker
// threads, must fail as the picture fails or give the same text. The text is then read back, and
// must give exactly the values it was written from.
//
// Input: kSettingsBytes of settings, then the picture's bytes followed by the mask's bytes.
//   byte 0    bit 0 grayscale, bit 1 upper case, bit 2 mask wanted, bits 3-5 output style (6 and 7:
//             plain), bit 6 padded tokens
//   bytes 1-4 PixelsPerLine, signed, little-endian
//   bytes 5-6 the picture's length, little-endian, taken modulo the bytes that follow plus one
// Any failure other than the loader's own errors is a finding, as in bmp_fuzzer, and so is a mask
// refused where the same bytes load as a picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "BitmapWriter.h"
#include "LoadBound.h"
#include "StyleFrames.h"
#include "vellomar/ConvertOptions.h"
#include "vellomar/ImageFieldReader.h"
#include "vellomar/ImageFieldWriter.h"
#include "vellomar/LoadErrors.h"
#include "vellomar/MaskLoading.h"
#include "vellomar/PictureLoading.h"
#include "vellomar/PictureRows.h"
#include "vellomar/RasterImage.h"
#include "vellomar/TextBlocks.h"

namespace {

using namespace vellomar;

constexpr std::size_t kSettingsBytes = 7;
// Encoding costs time per pixel and finds nothing new in large pictures: only smaller ones are
// encoded. Loading has no such cap.
constexpr std::uint64_t kMaxEncodedPixels = std::uint64_t{1} << 16;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// The reference encoder: the text format's rules written out as plainly as possible.
std::uint32_t Grey(TRGB c) {
    return (77u * c.Red + 150u * c.Green + 29u * c.Blue) >> 8;
}

// At least minDigits digits: leading zeros pad the value up to them.
std::string Token(std::uint32_t value, bool upper, std::size_t minDigits) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string reversed;
    do {
        reversed += digits[value % 16];
        value /= 16;
    } while (value != 0);
    while (reversed.size() < minDigits)
        reversed += '0';
    return std::string(upper ? "0X" : "0x") + std::string(reversed.rbegin(), reversed.rend());
}

// The lines of the text; values gets every pixel value, in the field's order.
std::vector<std::string> ReferenceLines(const TRasterImage& image, const TRasterImage* mask,
                                        const TConvertOptions& o, std::vector<std::uint32_t>& values) {
    const bool grey = o.ColorMode == cmGrayscale;
    // The fixed text around the field is the encoder's own: the reference checks the field.
    const TStyleFrame& frame = StyleFrame(o.OutputStyle);
    const std::string open(frame.LineOpening);
    const std::string close(frame.LineClosing);
    std::vector<std::string> lines(frame.Head.begin(), frame.Head.end());
    const int components = (grey ? 1 : 3) + (mask ? 1 : 0);
    const std::size_t minDigits = o.PadTokens ? 2 * static_cast<std::size_t>(components) : 0;
    // The JSON scene's values are an array: decimal, a comma after each but the last.
    const bool json = o.OutputStyle == osX3DJSON;
    const std::string separator = json ? ", " : " ";
    const bool anyPixel = image.Width() > 0 && image.Height() > 0;
    lines.push_back(open + std::string(frame.HeaderWord) + std::to_string(image.Width()) + separator +
                    std::to_string(image.Height()) + separator + std::to_string(components) +
                    (json && anyPixel ? "," : "") + close);
    const std::int64_t perLine = o.PixelsPerLine < 1 ? 1 : o.PixelsPerLine;
    for (std::int32_t y = image.Height() - 1; y >= 0; --y) {
        std::vector<std::string> tokens;
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            const TRGB c = image.PixelColor(x, y);
            std::uint32_t value = grey ? Grey(c) : (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
            if (mask)
                value = value * 256 + Grey(mask->PixelColor(x, y));
            values.push_back(value);
            const bool last = y == 0 && x == image.Width() - 1;
            tokens.push_back(json ? std::to_string(value) + (last ? "" : ",") : Token(value, o.Uppercase, minDigits));
        }
        // Full lines of perLine tokens, separated by spaces; then the rest, each token followed by
        // a space, which is an empty line when nothing is left.
        std::size_t at = 0;
        for (; static_cast<std::int64_t>(tokens.size() - at) >= perLine; at += static_cast<std::size_t>(perLine)) {
            std::string line;
            for (std::size_t i = at; i < at + static_cast<std::size_t>(perLine); ++i)
                line += (i == at ? "" : " ") + tokens[i];
            lines.push_back(open + line + close);
        }
        std::string rest;
        for (std::size_t i = at; i < tokens.size(); ++i)
            rest += tokens[i] + " ";
        lines.push_back(open + rest + close);
    }
    lines.insert(lines.end(), frame.Trailer.begin(), frame.Trailer.end());
    return lines;
}

// Compares each line as the encoder hands it over, and keeps the text as the converter writes it.
class TComparingSink : public TOutputLines {
public:
    explicit TComparingSink(std::vector<std::string> expected) : expected_(std::move(expected)) {}
    void Add(std::string_view line) override {
        Check(next_ < expected_.size() && line == expected_[next_]);
        ++next_;
        Text.append(line).append("\r\n");
    }
    bool Complete() const { return next_ == expected_.size(); }

    std::string Text;

private:
    std::vector<std::string> expected_;
    std::size_t next_ = 0;
};

// Keeps the text as the converter writes it.
class TKeptText : public TTextBlocks {
public:
    bool Put(std::string_view text) override {
        Text.append(text);
        return true;
    }
    std::string Text;
};

struct TLoaded {
    TRasterImage Picture;
    std::unique_ptr<TPictureRows> Rows; // the converter's way to the same pixels
};

// The file reader must give what the in-memory reader gives: the same picture or the same failure;
// the rows that flow from the file must fail in the same way, before any row is read.
std::optional<TLoaded> LoadThroughFile(const std::string& name, std::span<const std::uint8_t> bytes) {
    std::optional<TLoadFailure> fileFailure, memoryFailure, rowsFailure;
    TRasterImage fromFile, fromMemory;
    std::unique_ptr<TPictureRows> rows;
    try {
        fromFile = LoadPictureFile(name);
    } catch (const ELoadError& e) {
        fileFailure = e.Reason;
    }
    try {
        fromMemory = LoadPictureMemory(bytes);
    } catch (const ELoadError& e) {
        memoryFailure = e.Reason;
    }
    try {
        rows = LoadPictureRows(name);
    } catch (const ELoadError& e) {
        rowsFailure = e.Reason;
    }
    Check(fileFailure == memoryFailure && fileFailure == rowsFailure);
    if (fileFailure)
        return std::nullopt;
    Check(fromFile.Empty() == bytes.empty() && fromFile.Width() == fromMemory.Width() &&
          fromFile.Height() == fromMemory.Height());
    Check(rows ? rows->Width() == fromFile.Width() && rows->Height() == fromFile.Height() : fromFile.Empty());
    for (std::int32_t y = 0; y < fromFile.Height(); ++y)
        Check(std::memcmp(fromFile.Row(y), fromMemory.Row(y), fromFile.RowBytes()) == 0);
    Check(fuzz::WithinLoadBound(fromFile));
    return TLoaded{std::move(fromFile), std::move(rows)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The two files of every run, in a folder of this process's own, removed at exit.
    static const test::TTempDir folder;
    if (size < kSettingsBytes)
        return 0;
    const std::uint8_t flags = data[0];
    std::int32_t perLine = 0;
    std::memcpy(&perLine, data + 1, sizeof perLine); // the fuzz targets run on little-endian machines
    const int style = (flags >> 3) & 7;
    const TConvertOptions options{(flags & 1) ? cmGrayscale : cmRGB,
                                  style > osX3DJSON ? osPlainText : static_cast<TOutputStyle>(style), perLine,
                                  (flags & 2) != 0, (flags & 64) != 0};
    const bool maskWanted = (flags & 4) != 0;
    const std::span<const std::uint8_t> rest(data + kSettingsBytes, size - kSettingsBytes);
    const std::size_t split = (data[5] | std::size_t{data[6]} << 8) % (rest.size() + 1);
    const std::span<const std::uint8_t> pictureBytes = rest.first(split);
    const std::span<const std::uint8_t> maskBytes = rest.subspan(split);

    const std::optional<TLoaded> loaded = LoadThroughFile(folder.Write("picture.bmp", pictureBytes), pictureBytes);
    if (!loaded || loaded->Picture.Empty())
        return 0;
    const TRasterImage* image = &loaded->Picture;

    std::optional<TRasterImage> mask;
    if (maskWanted) {
        const std::string maskName = folder.Write("mask.bmp", maskBytes);
        // A mask fails to load exactly when the same bytes fail as a picture, for the same reason:
        // an error the file does not deserve is a finding.
        std::optional<TLoadFailure> asPicture;
        try {
            LoadPictureMemory(maskBytes);
        } catch (const ELoadError& e) {
            asPicture = e.Reason;
        }
        TLoadedMask loadedMask;
        try {
            loadedMask = LoadMask(maskName, *image);
        } catch (const ELoadError& e) {
            Check(asPicture == e.Reason);
            return 0; // ends the conversion, as in the window
        }
        switch (loadedMask.Outcome) {
        case TMaskOutcome::Loaded:
            Check(!asPicture);
            Check(loadedMask.Picture.Width() == image->Width() && loadedMask.Picture.Height() == image->Height());
            mask = std::move(loadedMask.Picture);
            break;
        case TMaskOutcome::Empty:
            Check(maskBytes.empty() && loadedMask.Picture.Empty());
            break;
        case TMaskOutcome::OtherSize:
            Check(!maskBytes.empty() && loadedMask.Picture.Empty());
            break;
        }
    }

    if (static_cast<std::uint64_t>(image->Width()) * static_cast<std::uint64_t>(image->Height()) > kMaxEncodedPixels)
        return 0;
    std::vector<std::uint32_t> values;
    TComparingSink sink(ReferenceLines(*image, mask ? &*mask : nullptr, options, values));
    TImageFieldWriter::Write(*image, mask ? &*mask : nullptr, options, sink);
    Check(sink.Complete());
    // Small blocks, so that rows are read in pieces as well.
    TKeptText fromRows;
    Check(TImageFieldWriter::WriteText(*loaded->Rows, mask ? &*mask : nullptr, options, fromRows,
                                       TTextMaking{.LineEnd = "\r\n", .Workers = 2, .BlockBytes = 512}));
    Check(fromRows.Text == sink.Text);

    const TSFImage texture = ReadImageField(sink.Text);
    Check(texture.Width == image->Width() && texture.Height == image->Height());
    Check(texture.Components == (options.ColorMode == cmGrayscale ? 1 : 3) + (mask ? 1 : 0));
    Check(texture.Pixels == values);
    Check(texture.DefName == (options.OutputStyle >= osVRMLBox ? "TEXTURE" : ""));
    return 0;
}
