#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "vellomar/RasterImage.h"

namespace vellomar {

// Reads rows of one picture for one thread; readers of the same picture may run at once.
class TRowReader {
public:
    // Where a run of rows was put: pixel left of row first + i at At + i * Step, as packed
    // triples, one pixel after the other: red, green, blue, or the other way round, as a bitmap
    // file stores them, so that such rows need not be converted.
    struct TRun {
        const std::uint8_t* At = nullptr;
        std::ptrdiff_t Step = 0;
        bool BlueFirst = false;
    };

    virtual ~TRowReader() = default;
    // Pixels [left, right) of rows [first, end), in the order of the text; valid until the next
    // call. Asked for whole rows, or for a piece of one row. Throws the loader's errors when they
    // cannot be read (a file cut short while open).
    virtual TRun Read(std::int64_t first, std::int64_t end, std::int64_t left, std::int64_t right) = 0;
};

// A picture as the encoder reads it: its rows counted in the order of the text, row 0 being the
// picture's bottom row. A picture in memory, or one that flows from its file a few rows at a time,
// so that no whole copy of it need exist.
class TPictureRows {
public:
    virtual ~TPictureRows() = default;
    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }
    // A reader for one thread.
    virtual std::unique_ptr<TRowReader> Reader() const = 0;

protected:
    TPictureRows(std::int32_t width, std::int32_t height) noexcept : width_(width), height_(height) {}

private:
    std::int32_t width_;
    std::int32_t height_;
};

// The rows of a picture in memory, read in place; the picture must outlive them.
class TRasterRows final : public TPictureRows {
public:
    explicit TRasterRows(const TRasterImage& image) noexcept
        : TPictureRows(image.Width(), image.Height()), image_(image) {}
    std::unique_ptr<TRowReader> Reader() const override;

private:
    const TRasterImage& image_;
};

// The same, owning its picture: for a loader that has to decode the whole picture first.
class TOwnedRasterRows final : public TPictureRows {
public:
    explicit TOwnedRasterRows(TRasterImage image) noexcept
        : TPictureRows(image.Width(), image.Height()), image_(std::move(image)) {}
    std::unique_ptr<TRowReader> Reader() const override;

private:
    TRasterImage image_;
};

} // namespace vellomar
