#include "vellomar/PictureLoading.h"

#include "ByteSource.h"
#include "PictureDecoder.h"

namespace vellomar {

TRasterImage LoadPictureFile(const std::string& fileName) {
    detail::TFileSource source(fileName);
    return detail::DecodePicture(source);
}

TRasterImage LoadPictureMemory(std::span<const std::uint8_t> data) {
    detail::TMemorySource source(data);
    return detail::DecodePicture(source);
}

} // namespace vellomar
