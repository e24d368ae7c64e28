// From bytes to text lines, the way a conversion goes: a picture and a mask cut from the input
// are written to files and read back through the file reader, the mask rules decide on the mask,
// and the encoder writes the lines, which must equal those of the plain reference encoder below.
//
// Input: kSettingsBytes of settings, then the picture's bytes followed by the mask's bytes.
//   byte 0    bit 0 grayscale, bit 1 upper case, bit 2 mask wanted, bits 3-5 output style (5 to 7:
//             plain), bit 6 padded tokens
//   bytes 1-4 PixelsPerLine, signed, little-endian
//   bytes 5-6 the picture's length, little-endian, taken modulo the bytes that follow plus one
// Any failure other than the loader's own errors is a finding, as in bmp_fuzzer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LoadBound.h"
#include "vellomar/LoadErrors.h"
#include "vellomar/ConvertOptions.h"
#include "vellomar/ImageFieldWriter.h"
#include "vellomar/MaskLoading.h"
#include "vellomar/Messages.h"
#include "vellomar/PictureLoading.h"
#include "vellomar/RasterImage.h"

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

// The two files of a run, in a folder of this process's own, removed at exit.
class TFiles {
public:
    TFiles() {
        char pattern[] = "/tmp/vellomar-fuzz-XXXXXX";
        Check(mkdtemp(pattern) != nullptr);
        folder_ = pattern;
        Picture = folder_ + "/picture.bmp";
        Mask = folder_ + "/mask.bmp";
    }
    ~TFiles() {
        std::remove(Picture.c_str());
        std::remove(Mask.c_str());
        rmdir(folder_.c_str());
    }
    static void Write(const std::string& name, std::span<const std::uint8_t> bytes) {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        Check(f != nullptr);
        Check(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
        Check(std::fclose(f) == 0);
    }

    std::string Picture;
    std::string Mask;

private:
    std::string folder_;
};

class TRecordingBox : public IMessageBox {
public:
    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
        Check(caption == kErrorCaption && flags == kErrorFlags);
        Texts.push_back(text);
        return 0;
    }
    std::vector<std::string> Texts;
};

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

// The lines each style puts around the field, and the text before the header line's numbers.
struct TFrame {
    std::vector<std::string> head;
    std::string headerWord = "image ";
    std::vector<std::string> trailer;
};

TFrame Frame(TOutputStyle style) {
    TFrame f;
    switch (style) {
    case osVRMLBox:
        f.head = {"#VRML V2.0 utf8", "DEF TEXTURE PixelTexture {"};
        f.trailer = {"}", "Shape {", "  appearance Appearance {", "    material Material {}",
                     "    texture USE TEXTURE", "  }", "  geometry Box {}", "}"};
        break;
    case osX3DClassic:
        f.head = {"#X3D V3.3 utf8", "PROFILE Interchange", "Shape {", "  appearance Appearance {",
                  "    material Material {}", "    texture DEF TEXTURE PixelTexture {"};
        f.trailer = {"    }", "  }", "  geometry Box {}", "}"};
        break;
    case osX3DXML:
        f.head = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<X3D profile=\"Interchange\" version=\"3.3\">",
                  "  <Scene>", "    <Shape>", "      <Appearance>", "        <Material/>"};
        f.headerWord = "        <PixelTexture DEF=\"TEXTURE\" image=\"";
        f.trailer = {"\"/>", "      </Appearance>", "      <Box/>", "    </Shape>", "  </Scene>", "</X3D>"};
        break;
    default:
        break;
    }
    return f;
}

std::vector<std::string> ReferenceLines(const TRasterImage& image, const TRasterImage* mask,
                                        const TConvertOptions& o) {
    const bool grey = o.ColorMode == cmGrayscale;
    const std::string open = o.OutputStyle == osCSource ? "  \"" : "";
    const std::string close = o.OutputStyle == osCSource ? "\\n\"" : "";
    const TFrame frame = Frame(o.OutputStyle);
    std::vector<std::string> lines = frame.head;
    const int components = (grey ? 1 : 3) + (mask ? 1 : 0);
    const std::size_t minDigits = o.PadTokens ? 2 * static_cast<std::size_t>(components) : 0;
    lines.push_back(open + frame.headerWord + std::to_string(image.Width()) + " " + std::to_string(image.Height()) +
                    " " + std::to_string(components) + close);
    const std::int64_t perLine = o.PixelsPerLine < 1 ? 1 : o.PixelsPerLine;
    for (std::int32_t y = image.Height() - 1; y >= 0; --y) {
        std::vector<std::string> tokens;
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            const TRGB c = image.PixelColor(x, y);
            std::uint32_t value = grey ? Grey(c) : (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
            if (mask)
                value = value * 256 + Grey(mask->PixelColor(x, y));
            tokens.push_back(Token(value, o.Uppercase, minDigits));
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
    lines.insert(lines.end(), frame.trailer.begin(), frame.trailer.end());
    return lines;
}

// Compares each line as the encoder hands it over.
class TComparingSink : public TOutputLines {
public:
    explicit TComparingSink(std::vector<std::string> expected) : expected_(std::move(expected)) {}
    void Add(std::string_view line) override {
        Check(next_ < expected_.size() && line == expected_[next_]);
        ++next_;
    }
    bool Complete() const { return next_ == expected_.size(); }

private:
    std::vector<std::string> expected_;
    std::size_t next_ = 0;
};

// The file reader must give what the in-memory reader gives: the same picture or the same failure.
std::optional<TRasterImage> LoadThroughFile(const std::string& name, std::span<const std::uint8_t> bytes) {
    TFiles::Write(name, bytes);
    std::optional<TLoadFailure> fileFailure, memoryFailure;
    TRasterImage fromFile, fromMemory;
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
    Check(fileFailure == memoryFailure);
    if (fileFailure)
        return std::nullopt;
    Check(fromFile.Empty() == bytes.empty() && fromFile.Width() == fromMemory.Width() &&
          fromFile.Height() == fromMemory.Height());
    for (std::int32_t y = 0; y < fromFile.Height(); ++y)
        Check(std::memcmp(fromFile.Row(y), fromMemory.Row(y), fromFile.RowBytes()) == 0);
    Check(fuzz::WithinLoadBound(fromFile, bytes.size()));
    return fromFile;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TFiles files;
    if (size < kSettingsBytes)
        return 0;
    const std::uint8_t flags = data[0];
    std::int32_t perLine = 0;
    std::memcpy(&perLine, data + 1, sizeof perLine); // the fuzz targets run on little-endian machines
    const int style = (flags >> 3) & 7;
    const TConvertOptions options{(flags & 1) ? cmGrayscale : cmRGB,
                                  style > osX3DXML ? osPlainText : static_cast<TOutputStyle>(style), perLine,
                                  (flags & 2) != 0, (flags & 64) != 0};
    const bool maskWanted = (flags & 4) != 0;
    const std::span<const std::uint8_t> rest(data + kSettingsBytes, size - kSettingsBytes);
    const std::size_t split = (data[5] | std::size_t{data[6]} << 8) % (rest.size() + 1);
    const std::span<const std::uint8_t> pictureBytes = rest.first(split);
    const std::span<const std::uint8_t> maskBytes = rest.subspan(split);

    const std::optional<TRasterImage> image = LoadThroughFile(files.Picture, pictureBytes);
    if (!image || image->Empty())
        return 0;

    std::optional<TRasterImage> mask;
    if (maskWanted) {
        TFiles::Write(files.Mask, maskBytes);
        TRecordingBox box;
        try {
            mask = LoadMask(files.Mask, *image, box);
        } catch (const ELoadError&) {
            Check(box.Texts.empty());
            return 0; // ends the conversion, as in the window
        }
        if (mask) {
            Check(box.Texts.empty() && mask->Width() == image->Width() && mask->Height() == image->Height());
        } else {
            Check(box.Texts.size() == 1);
            Check(box.Texts[0] == (maskBytes.empty() ? kCannotLoadMask : kMaskSizeDiffers));
        }
    }

    if (static_cast<std::uint64_t>(image->Width()) * static_cast<std::uint64_t>(image->Height()) > kMaxEncodedPixels)
        return 0;
    TComparingSink sink(ReferenceLines(*image, mask ? &*mask : nullptr, options));
    TImageFieldWriter::Write(*image, mask ? &*mask : nullptr, options, sink);
    Check(sink.Complete());
    return 0;
}
