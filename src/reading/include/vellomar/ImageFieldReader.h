#pragma once

#include "vellomar/Exception.h"
#include "vellomar/SFImage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vellomar {

// A text that holds no readable SFImage field. Message is the one line the user is shown; it
// names the line (and the column where that helps) and what is wrong.
class EImageTextError : public Exception {
public:
    EImageTextError(std::string message, std::int64_t line, std::int64_t column)
        : Exception(std::move(message)), Line(line), Column(column) {}

    std::int64_t Line;   // 1-based; 0 when the failure belongs to no line
    std::int64_t Column; // 1-based; 0 when not known
};

// Reads the image field of the PixelTexture named defName (DEF name), or of the first one when
// defName is empty, from text in any form the reader accepts, told from the content. Throws
// EImageTextError for a text it cannot read.
TSFImage ReadImageField(std::string_view text, std::string_view defName = {});

// The same from a file, read in bounded chunks (only an XML or JSON parser holds more of it: the
// XML image attribute, or a JSON string). Throws Exception "Cannot open file NAME" for a name that
// is no regular file, "Stream read error" when reading fails, EImageTextError for its text.
TSFImage ReadImageFieldFile(const std::string& fileName, std::string_view defName = {});

} // namespace vellomar
