#pragma once

#include <string_view>

#include "TextPosition.h"
#include "TextSource.h"
#include "vellomar/SFImage.h"

namespace vellomar::reading {

// Tells the form of the text from its first character and reads it with the reader of that form.
TSFImage ReadFrom(TTextSource& source, std::string_view defName);

// The readers of each form of text. Each takes the first chunk, which begins with the text's first
// character that is not white space (standing at start), and pulls the rest from the source.

// Classic encoding: a bare field or a scene; cFragments when it is written as C string literals.
TSFImage ReadClassic(TTextSource& source, std::string_view first, TTextPosition start, std::string_view defName,
                     bool cFragments);
// X3D XML encoding, with expat. Throws when the build has no XML reader.
TSFImage ReadXml(TTextSource& source, std::string_view first, TTextPosition start, std::string_view defName);
// X3D JSON encoding.
TSFImage ReadJson(TTextSource& source, std::string_view first, TTextPosition start, std::string_view defName);

} // namespace vellomar::reading
