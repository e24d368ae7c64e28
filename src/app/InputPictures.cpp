/*
 * Loads the picture a conversion starts from, either whole so it can be shown or as rows to be
 * read later, and then an optional mask that must match its size. Both paths go through KeptMask,
 * which turns the mask loader's outcome into either a kept picture or a message.
 */
#include "vellomar/InputPictures.h"

#include "vellomar/MaskLoading.h"
#include "vellomar/Messages.h"
#include "vellomar/PictureLoading.h"

namespace vellomar {

namespace {

// Only a Loaded mask is kept; an Empty mask or one of another size shows its message and gives
// nothing.
std::optional<TRasterImage> KeptMask(const std::string& maskFileName, std::int32_t width, std::int32_t height,
                                     IMessageBox& box) {
    TLoadedMask mask = LoadMask(maskFileName, width, height);
    switch (mask.Outcome) {
    case TMaskOutcome::Loaded:
        return std::move(mask.Picture);
    case TMaskOutcome::Empty:
        ShowError(box, kCannotLoadMask);
        break;
    case TMaskOutcome::OtherSize:
        ShowError(box, kMaskSizeDiffers);
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<TInputPictures> LoadInputPictures(const TInputNames& names, IPictureView& view) {
    TInputPictures pictures{LoadPictureFile(names.Image), std::nullopt};
    view.ShowPicture(pictures.Image);
    // An Empty picture is still shown before its message, so the view never keeps an earlier
    // picture.
    if (pictures.Image.Empty()) {
        ShowError(view, kCannotLoadPicture);
        return std::nullopt;
    }
    if (MaskWanted(names.Mask, names.UseMask))
        pictures.Mask = KeptMask(names.Mask, pictures.Image.Width(), pictures.Image.Height(), view);
    // When no mask is kept, an empty picture is shown, so a mask from an earlier conversion does
    // not stay in view.
    view.ShowMask(pictures.Mask ? *pictures.Mask : TRasterImage());
    return pictures;
}

std::optional<TInputRows> OpenInputRows(const TInputNames& names, IMessageBox& box) {
    TInputRows rows{LoadPictureRows(names.Image), std::nullopt};
    // A null row reader counts as a picture that cannot be loaded, as an Empty picture does above.
    if (!rows.Image) {
        ShowError(box, kCannotLoadPicture);
        return std::nullopt;
    }
    if (MaskWanted(names.Mask, names.UseMask))
        rows.Mask = KeptMask(names.Mask, rows.Image->Width(), rows.Image->Height(), box);
    return rows;
}

} // namespace vellomar
