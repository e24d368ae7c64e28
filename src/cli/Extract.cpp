/*
 * Reads a texture from SFImage text and writes it as a PNG picture, printing one message line and
 * returning 1 at the first failure. The text is read and checked in full, and the output opened
 * only afterwards, so a bad text or an empty texture leaves any existing output file untouched.
 */
#include "Extract.h"

#include "MessageLines.h"
#include "OutputTarget.h"
#include "vellomar/ImageFieldReader.h"
#include "vellomar/Messages.h"
#include "vellomar/TexturePng.h"

namespace vellomar {

int Extract(const TExtractArguments& args) {
    // The mask name is empty, so only the text file is compared with the output.
    if (OutputOverwritesInput(args.Output, args.Text, {})) {
        PrintMessage("Output file is the input text");
        return 1;
    }
    // The whole text is read and checked before the output is touched.
    TSFImage texture;
    try {
        texture = ReadImageFieldFile(args.Text, args.DefName);
    } catch (const EImageTextError& e) {
        PrintMessage(e.Message);
        return 1;
    }
    if (texture.Width == 0 || texture.Height == 0) {
        PrintMessage("The texture has no pixels (" + std::to_string(texture.Width) + " x " +
                     std::to_string(texture.Height) + "): a PNG picture needs at least one");
        return 1;
    }
    TOutputTarget output;
    if (!output.Open(args.Output)) {
        PrintMessage(kCannotCreateOutput);
        return 1;
    }
    switch (output.WritePicture(texture, args.Durable)) {
    case TPngWrite::Written:
        return 0;
    case TPngWrite::NotBuilt:
        PrintMessage("This build writes no PNG pictures");
        return 1;
    // Any other outcome of the write is reported as a failed write.
    default:
        PrintMessage(kCannotWriteOutput);
        return 1;
    }
}

} // namespace vellomar
