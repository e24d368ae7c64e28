#pragma once

#include <functional>

#include "vellomar/InputPictures.h"
#include "vellomar/OutputLines.h"
#include "vellomar/SaveResult.h"

namespace vellomar {

// What the window's commands ask of the window. The window implements it over its controls; the
// commands decide the order and the rules.
class IMainView : public IPictureView {
public:
    virtual void EnableConvert(bool enabled) = 0;
    virtual void EnableUseMask(bool enabled) = 0;
    virtual void EnableSave(bool enabled) = 0;

    virtual void ClearOutput() = 0;
    // Appends what write adds to the output text, under the busy cursor with the text hidden.
    // Every line added is in the text when this returns, however write ends.
    virtual void FillOutput(const std::function<void(TOutputLines&)>& write) = 0;

    // The button selected now in the Output group.
    virtual int OutputStyleItem() const = 0;
    // Asks for the file to save into, offering the file type at filterIndex first. False: cancelled.
    virtual bool AskSaveFileName(int filterIndex) = 0;
    // Writes the output text, as it stands, into the file asked for.
    virtual TSaveResult SaveOutput() = 0;
    // Hands the file saved to the desktop, to open with the application set for its type.
    virtual void OpenSavedFile() = 0;
};

} // namespace vellomar
