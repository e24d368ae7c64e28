#pragma once

#include <cstdint>
#include <string_view>

#include "vellomar/ConvertOptions.h"
#include "vellomar/OutputLines.h"
#include "vellomar/RasterImage.h"

namespace vellomar {

// The most text the window's view holds. The view costs about 150 bytes a line besides 2.5 bytes a
// character, and laying out a line some 40 bytes a character of it, so without a bound a 1 KB
// picture's text (2^26 lines) would take gigabytes. Within these the view stays under about 1 GB;
// anything larger is for the converter, which streams it to a file.
struct TViewLimits {
    std::uint64_t Lines = std::uint64_t{1} << 20;
    std::uint64_t Characters = std::uint64_t{1} << 28;
    std::uint64_t LineCharacters = std::uint64_t{1} << 20;
};

// Counts lines without keeping them, and fails once beyond the limits, so that the writer feeding
// it stops early.
class TViewFit final : public TOutputLines {
public:
    explicit TViewFit(const TViewLimits& limits = {}) : limits_(limits) {}
    void Add(std::string_view line) override;
    void AddPiece(std::string_view piece) override; // counted as it comes, never gathered
    bool Failed() const override { return tooLarge_; }
    bool Fits() const noexcept { return !tooLarge_; }

private:
    TViewLimits limits_;
    std::uint64_t lines_ = 0;
    std::uint64_t characters_ = 0;
    std::uint64_t lineCharacters_ = 0; // of the line whose pieces are coming
    bool tooLarge_ = false;
};

// True when the conversion's text fits the view: measured by a run of the encoder that keeps
// nothing, and that stops as soon as the text is known to be too large.
bool TextFitsView(const TRasterImage& image, const TRasterImage* mask, const TConvertOptions& options,
                  const TViewLimits& limits = {});

} // namespace vellomar
