#include "PictureDecoder.h"

#include "BitmapDecoder.h"

namespace vellomar::detail {

std::unique_ptr<TPictureDecoder> ReadPictureHeader(TByteSource& source) {
    if (source.Size() == 0)
        return nullptr;
    return ReadBitmapHeader(source);
}

TRasterImage DecodePicture(TByteSource& source) {
    const std::unique_ptr<TPictureDecoder> decoder = ReadPictureHeader(source);
    return decoder ? decoder->DecodePixels() : TRasterImage();
}

} // namespace vellomar::detail
