#include "vellomar/MaskLoading.h"

#include <limits>

#include "ByteSource.h"
#include "PictureDecoder.h"
#include "vellomar/Messages.h"

namespace vellomar {

bool MaskWanted(const std::string& maskFileName, bool useMask) noexcept {
    return !maskFileName.empty() && useMask;
}

std::optional<TRasterImage> LoadMask(const std::string& maskFileName, const TRasterImage& image, IMessageBox& box) {
    detail::TFileSource source(maskFileName);
    TRasterImage mask = detail::DecodePicture(source, std::numeric_limits<std::uint64_t>::max(), detail::TPictureUse::puMask);
    if (mask.Empty()) {
        box.MessageBox(kCannotLoadMask, kErrorCaption, MB_OK + MB_ICONERROR);
        return std::nullopt;
    }
    if (mask.Width() != image.Width() || mask.Height() != image.Height()) {
        box.MessageBox(kMaskSizeDiffers, kErrorCaption, MB_OK + MB_ICONERROR);
        return std::nullopt;
    }
    return mask;
}

} // namespace vellomar
