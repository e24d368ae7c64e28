#include "vellomar/ImageFieldWriter.h"
#include "vellomar/MainCommands.h"
#include "vellomar/Messages.h"
#include "vellomar/ViewLimits.h"

namespace vellomar {

void RunConvert(IMainView& view, const TConvertRequest& request) {
    view.ClearOutput();
    const std::optional<TInputPictures> pictures = LoadInputPictures(request.Names, view);
    if (!pictures) {
        view.EnableSave(false);
        return;
    }
    const TRasterImage* mask = pictures->Mask ? &*pictures->Mask : nullptr;
    // Measured first, keeping nothing: the view would take gigabytes for the text of a 1 KB picture.
    if (!TextFitsView(pictures->Image, mask, request.Options)) {
        ShowError(view, kTextTooLargeForWindow);
        view.EnableSave(false);
        return;
    }
    view.FillOutput([&](TOutputLines& lines) { TImageFieldWriter::Write(pictures->Image, mask, request.Options, lines); });
    view.EnableSave(true);
}

} // namespace vellomar
