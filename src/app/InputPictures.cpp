#include "vellomar/InputPictures.h"

#include "vellomar/MaskLoading.h"
#include "vellomar/Messages.h"
#include "vellomar/PictureLoading.h"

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
    TInputPictures pictures{LoadPictureFile(names.Image), std::nullopt};
    view.ShowPicture(pictures.Image);
    if (pictures.Image.Empty()) {
        ShowError(view, kCannotLoadPicture);
        return std::nullopt;
    }
    if (MaskWanted(names.Mask, names.UseMask))
        pictures.Mask = KeptMask(names.Mask, pictures.Image, view);
    view.ShowMask(pictures.Mask ? *pictures.Mask : TRasterImage());
    return pictures;
}

} // namespace vellomar
