#include "vellomar/ViewLimits.h"

#include "vellomar/ImageFieldWriter.h"

namespace vellomar {

void TViewFit::Add(std::string_view line) {
    ++lines_;
    characters_ += line.size();
    if (lines_ > limits_.Lines || characters_ > limits_.Characters || line.size() > limits_.LineCharacters)
        tooLarge_ = true;
}

bool TextFitsView(const TRasterImage& image, const TRasterImage* mask, const TConvertOptions& options,
                  const TViewLimits& limits) {
    TViewFit fit(limits);
    TImageFieldWriter::Write(image, mask, options, fit);
    return fit.Fits();
}

} // namespace vellomar
