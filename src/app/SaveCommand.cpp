/*
 * Saves the output text into a file the user picks, shows a message if the file cannot be created
 * or written, and opens the saved file when the selected style asks for it.
 */
#include "vellomar/MainCommands.h"
#include "vellomar/OutputStyles.h"

namespace vellomar {

void RunSave(IMainView& view) {
    const TStyleRow& style = StyleRow(StyleAtItem(view.OutputStyleItem()));
    if (!view.AskSaveFileName(style.SaveFilterIndex))
        return;
    switch (view.SaveOutput()) {
    case TSaveResult::CannotCreate:
        ShowError(view, kCannotCreateOutput);
        return;
    case TSaveResult::CannotWrite:
        // A partial file is not handed on.
        ShowError(view, kCannotWriteOutput);
        return;
    case TSaveResult::Saved:
        break;
    }
    if (style.OpenAfterSaving)
        view.OpenSavedFile();
}

} // namespace vellomar
