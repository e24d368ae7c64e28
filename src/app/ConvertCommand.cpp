#include "vellomar/ImageFieldWriter.h"
#include "vellomar/MainCommands.h"

namespace vellomar {

void RunConvert(IMainView& view, const TConvertRequest& request) {
    view.ClearOutput();
    const std::optional<TInputPictures> pictures = LoadInputPictures(request.Names, view);
    if (!pictures) {
        view.EnableSave(false);
        return;
    }
    const TRasterImage* mask = pictures->Mask ? &*pictures->Mask : nullptr;
    view.FillOutput([&](TOutputLines& lines) { TImageFieldWriter::Write(pictures->Image, mask, request.Options, lines); });
    view.EnableSave(true);
}

} // namespace vellomar
