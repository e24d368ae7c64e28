#pragma once

#include <string>

#include "vellomar/ConvertOptions.h"
#include "vellomar/MainView.h"

namespace vellomar {

// The window's controls as the Convert command reads them.
struct TConvertRequest {
    TInputNames Names;
    TConvertOptions Options;
};

// The enabling rules: nothing before a name is given; Convert needs a picture name, Use Mask a
// mask name; Save follows the last Convert that ran to a decision.
void EnableAtStart(IMainView& view);
void ImageNameChanged(IMainView& view, bool named);
void MaskNameChanged(IMainView& view, bool named);

// Clears the output, loads and shows the pictures, writes the text into the output and enables
// Save. An Empty picture disables Save instead, and so does a text too large for the window's view
// (TViewLimits), after its message; a failure leaves Save as it was.
void RunConvert(IMainView& view, const TConvertRequest& request);

// Asks for a file, offering the type of the style selected now (not the one that made the text),
// writes the output into it and, for the VRML box style, hands it to the desktop. A failure is
// shown; the output stays, so Save can be tried again.
void RunSave(IMainView& view);

// The About box's text: what the program does, an empty line, the credit line.
std::string AboutText();
void ShowAbout(IMessageBox& box);

} // namespace vellomar
