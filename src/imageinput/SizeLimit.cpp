/*
 * Throws EImageTooLarge when width times height exceeds kMaxPixels: 8192 x 8192 passes, 8192 x
 * 8193 does not.
 */
#include "vellomar/SizeLimit.h"

#include "vellomar/LoadErrors.h"
#include "vellomar/CheckedSize.h"

namespace vellomar {

void CheckSizeLimit(std::uint32_t width, std::uint32_t height) {
    if (!(TCheckedSize(width) * height).AtMost(kMaxPixels))
        throw EImageTooLarge();
}

} // namespace vellomar
