/*
 * Builds and reads back TRasterImage pictures pixel by pixel, so tests can write pictures out
 * literally and compare them whole.
 */
#include "TestImages.h"

#include <stdexcept>

namespace vellomar::test {

TRasterImage MakeImage(std::initializer_list<std::initializer_list<TRGB>> rows) {
    const int height = static_cast<int>(rows.size());
    // The width comes from the first row, and an empty list gives a 0 x 0 picture.
    const int width = height == 0 ? 0 : static_cast<int>(rows.begin()->size());
    TRasterImage image(width, height);
    int y = 0;
    for (const auto& row : rows) {
        // Checked as each row is filled, so the rows before an odd one are already set when it
        // throws.
        if (static_cast<int>(row.size()) != width)
            throw std::invalid_argument("rows differ in length");
        int x = 0;
        for (const TRGB& c : row)
            image.SetPixelColor(x++, y, c);
        ++y;
    }
    return image;
}

TRasterImage MakeFilled(int width, int height, TRGB colour) {
    TRasterImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixelColor(x, y, colour);
    return image;
}

std::vector<std::vector<TRGB>> PixelRows(const TRasterImage& image) {
    std::vector<std::vector<TRGB>> rows(static_cast<std::size_t>(image.Height()));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            rows[static_cast<std::size_t>(y)].push_back(image.PixelColor(x, y));
    return rows;
}

} // namespace vellomar::test
