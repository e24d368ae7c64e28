// Arbitrary bytes into the in-memory loader, with the application's own limits and nothing more.
// The loader's own errors are expected answers; any other exception (running out of memory
// included), a crash, a sanitizer report or a memory blow-up is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "vellomar/LoadErrors.h"
#include "vellomar/PictureLoading.h"
#include "vellomar/RasterImage.h"
#include "LoadBound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vellomar::TRasterImage image;
    try {
        image = vellomar::LoadPictureMemory(std::span<const std::uint8_t>(data, size));
    } catch (const vellomar::ELoadError&) {
        return 0;
    }
    if (image.Empty()) {
        if (size != 0 || image.Width() != 0 || image.Height() != 0)
            std::abort();
        return 0;
    }
    if (image.Width() <= 0 || image.Height() <= 0 || !vellomar::fuzz::WithinLoadBound(image))
        std::abort();
    // Reading the corners proves the whole grid is there.
    volatile std::uint8_t sink = image.PixelColor(0, 0).Red;
    sink = static_cast<std::uint8_t>(sink ^ image.PixelColor(image.Width() - 1, image.Height() - 1).Blue);
    return 0;
}
