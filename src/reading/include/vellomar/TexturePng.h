#pragma once

#include <cstdio>

#include "vellomar/SFImage.h"

namespace vellomar {

enum class TPngWrite { Written, NoPixels, Failed, NotBuilt };

// Writes the texture as an 8-bit PNG picture: grey for 1 component, grey and alpha for 2, RGB for
// 3, RGBA for 4; the picture's top row first, as in every picture file, so the field's last row
// comes first. One row at a time: it costs a row beside the texture. NoPixels for a texture of
// width or height 0, which a PNG cannot hold (nothing is written then); Failed when the library
// or a write fails; NotBuilt in a build without libspng (the Windows build), which writes nothing.
TPngWrite WriteTexturePng(const TSFImage& texture, std::FILE* out);

} // namespace vellomar
