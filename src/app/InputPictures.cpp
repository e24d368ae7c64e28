#include "vellomar/InputPictures.h"

#include "vellomar/MaskLoading.h"
#include "vellomar/Messages.h"

namespace vellomar {

namespace {

std::optional<TRasterImage> KeptMask(const std::string& maskFileName, const TRasterImage& image, IMessageBox& box) {
    TLoadedMask mask = LoadMask(maskFileName, image);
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
    TInputPictures pictures;
    pictures.Image.LoadFromFile(names.Image);
    view.ShowPicture(pictures.Image);
    if (pictures.Image.Empty()) {
        ShowError(view, kCannotLoadBitmap);
        return std::nullopt;
    }
    if (MaskWanted(names.Mask, names.UseMask))
        pictures.Mask = KeptMask(names.Mask, pictures.Image, view);
    view.ShowMask(pictures.Mask ? *pictures.Mask : TRasterImage());
    return pictures;
}

} // namespace vellomar
