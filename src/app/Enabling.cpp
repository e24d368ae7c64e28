/*
 * At start Convert, Save and Use Mask are all disabled; after that, Convert follows whether a
 * picture is named and Use Mask whether a mask is.
 */
#include "vellomar/MainCommands.h"

namespace vellomar {

void EnableAtStart(IMainView& view) {
    view.EnableConvert(false);
    view.EnableSave(false);
    view.EnableUseMask(false);
}

void ImageNameChanged(IMainView& view, bool named) {
    view.EnableConvert(named);
}

void MaskNameChanged(IMainView& view, bool named) {
    view.EnableUseMask(named);
}

} // namespace vellomar
