#include "vellomar/PictureRows.h"

namespace vellomar {

namespace {

// The picture stores its top row first, so the text's rows go down in memory.
class TRasterRowReader final : public TRowReader {
public:
    explicit TRasterRowReader(const TRasterImage& image) noexcept : image_(image) {}
    TRun Read(std::int64_t first, std::int64_t, std::int64_t left, std::int64_t) override {
        const std::uint8_t* row = image_.Row(static_cast<std::int32_t>(image_.Height() - 1 - first));
        return {row + 3 * left, -static_cast<std::ptrdiff_t>(image_.RowBytes())};
    }

private:
    const TRasterImage& image_;
};

} // namespace

std::unique_ptr<TRowReader> TRasterRows::Reader() const {
    return std::make_unique<TRasterRowReader>(image_);
}

std::unique_ptr<TRowReader> TOwnedRasterRows::Reader() const {
    return std::make_unique<TRasterRowReader>(image_);
}

} // namespace vellomar
