/*
 * Runs the writer into a sink that only counts characters and lines, then checks whether the text
 * would fit the view's limits without keeping it.
 */
#include "vellomar/ViewLimits.h"

#include "vellomar/ImageFieldWriter.h"

namespace vellomar {

void TViewFit::AddPiece(std::string_view piece) {
    lineCharacters_ += piece.size();
    characters_ += piece.size();
    // Once tooLarge_ is set it stays set, even though counting goes on.
    if (characters_ > limits_.Characters || lineCharacters_ > limits_.LineCharacters)
        tooLarge_ = true;
}

void TViewFit::Add(std::string_view line) {
    AddPiece(line);
    ++lines_;
    // The count for the current line restarts only when a whole line is added.
    lineCharacters_ = 0;
    if (lines_ > limits_.Lines)
        tooLarge_ = true;
}

bool TextFitsView(const TRasterImage& image, const TRasterImage* mask, const TConvertOptions& options,
                  const TViewLimits& limits) {
    TViewFit fit(limits);
    TImageFieldWriter::Write(image, mask, options, fit);
    return fit.Fits();
}

} // namespace vellomar
