#pragma once

#include <optional>
#include <string>

#include "vellomar/ConvertOptions.h"
#include "vellomar/PictureRows.h"
#include "vellomar/RasterImage.h"
#include "vellomar/ReplacingFile.h"
#include "vellomar/SFImage.h"
#include "vellomar/TextFile.h"
#include "vellomar/TexturePng.h"

namespace vellomar {

// The name that stands for standard output.
inline constexpr const char* kStandardOutputName = "-";

// The message when the output file is the picture or the mask (links followed), else nothing.
std::optional<std::string> OutputOverwritesInput(const std::string& output, const std::string& image,
                                                 const std::string& mask);

// Where the converter's text or picture goes: standard output, or a file that an existing one
// gives way to only once the new one is complete (TReplacingFile).
class TOutputTarget {
public:
    // False when the file cannot be created; nothing is touched then.
    bool Open(const std::string& name);
    // Encodes the picture into the output. False when a write, the closing or the replacing
    // fails; then an existing file is as it was. durable flushes a file to the disk first. An
    // error reading the picture's rows is thrown, and an existing file is as it was too.
    bool Write(const TPictureRows& image, const TRasterImage* mask, const TConvertOptions& options, bool durable);
    // Writes the texture as a PNG picture instead, with the same guarantees.
    TPngWrite WritePicture(const TSFImage& texture, bool durable);

private:
    bool toFile_ = false;
    TReplacingFile file_;
    TTextFile text_; // after file_, so that it is destroyed first, while the file is open
};

} // namespace vellomar
