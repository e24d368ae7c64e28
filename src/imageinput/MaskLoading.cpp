#include "vellomar/MaskLoading.h"

#include <memory>

#include "ByteSource.h"
#include "PictureDecoder.h"

namespace vellomar {

bool MaskWanted(const std::string& maskFileName, bool useMask) noexcept {
    return !maskFileName.empty() && useMask;
}

// The mask's declared size is compared before its pixels are decoded, so a mask of another size
// costs nothing, however large it claims to be.
TLoadedMask LoadMask(const std::string& maskFileName, std::int32_t width, std::int32_t height) {
    detail::TFileSource source(maskFileName);
    const std::unique_ptr<detail::TPictureDecoder> decoder = detail::ReadPictureHeader(source);
    if (!decoder)
        return {TMaskOutcome::Empty, {}};
    if (decoder->Width() != width || decoder->Height() != height)
        return {TMaskOutcome::OtherSize, {}};
    return {TMaskOutcome::Loaded, decoder->DecodeMaskPixels()};
}

} // namespace vellomar
