#pragma once

#include "vellomar/ConvertOptions.h"
#include "vellomar/OutputLines.h"
#include "vellomar/PictureRows.h"
#include "vellomar/RasterImage.h"
#include "vellomar/TextBlocks.h"

namespace vellomar {

// Writes a picture as the lines of an SFImage field, framed as one of the output styles.
// Keeps no state between calls. mask is null or of the image's size.
class TImageFieldWriter {
public:
    // Appends every line, frame lines included, to output, one at a time on the calling thread.
    // Stops at the end of a block of text once output reports Failed.
    static void Write(const TRasterImage& image, const TRasterImage* mask, const TConvertOptions& options,
                      TOutputLines& output);
    // The same text as bytes, every line followed by making.LineEnd, in blocks made on worker
    // threads and handed to output in order on the calling thread. False when output stopped it.
    // The picture's rows are read on the workers, a block's worth at a time; an error reading them
    // stops the writing and is thrown again here.
    static bool WriteText(const TPictureRows& image, const TRasterImage* mask, const TConvertOptions& options,
                          TTextBlocks& output, const TTextMaking& making);
    static bool WriteText(const TRasterImage& image, const TRasterImage* mask, const TConvertOptions& options,
                          TTextBlocks& output, const TTextMaking& making);
};

} // namespace vellomar
