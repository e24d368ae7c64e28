/*
 * Builds the About text, a description, an empty line and a credit line, and shows it through a
 * message box.
 */
#include "vellomar/MainCommands.h"

namespace vellomar {

std::string AboutText() {
    return "Convert bitmap images to VRML PixelTexture node\n\nWritten by the Vellomar developers";
}

void ShowAbout(IMessageBox& box) {
    box.ShowMessage(AboutText(), "Vellomar", kBoxOk);
}

} // namespace vellomar
