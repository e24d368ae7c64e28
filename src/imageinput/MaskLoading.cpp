#include "vellomar/MaskLoading.h"

#include <memory>

#include "ByteSource.h"
#include "PictureDecoder.h"
#include "vellomar/Messages.h"

namespace vellomar {

bool MaskWanted(const std::string& maskFileName, bool useMask) noexcept {
    return !maskFileName.empty() && useMask;
}

// The mask's declared size is compared before its pixels are decoded, so a mask of another size
// costs nothing, however large it claims to be.
std::optional<TRasterImage> LoadMask(const std::string& maskFileName, const TRasterImage& image, IMessageBox& box) {
    detail::TFileSource source(maskFileName);
    const std::unique_ptr<detail::TPictureDecoder> decoder = detail::ReadPictureHeader(source);
    if (!decoder) {
        box.MessageBox(kCannotLoadMask, kErrorCaption, kErrorFlags);
        return std::nullopt;
    }
    if (decoder->Width() != image.Width() || decoder->Height() != image.Height()) {
        box.MessageBox(kMaskSizeDiffers, kErrorCaption, kErrorFlags);
        return std::nullopt;
    }
    return decoder->DecodeMaskPixels();
}

} // namespace vellomar
