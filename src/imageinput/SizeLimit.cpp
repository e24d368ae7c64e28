#include "vellomar/SizeLimit.h"

#include "vellomar/LoadErrors.h"
#include "vellomar/CheckedSize.h"

namespace vellomar {

void CheckSizeLimit(std::uint32_t width, std::uint32_t height, bool fileHoldsEveryPixel) {
    if (!fileHoldsEveryPixel && !(TCheckedSize(width) * height).AtMost(kMaxPixelsNotInFile))
        throw EImageTooLarge();
}

} // namespace vellomar
