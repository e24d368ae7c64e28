#pragma once

#include <string>

#include "vellomar/Messages.h"

namespace vellomar {

// Flags of the message-box operation: buttons and icon, with the platform's values. Our names are
// our own, so that they mean the same after <windows.h>, which defines its names as macros.
inline constexpr int kBoxOk = 0;
inline constexpr int kBoxIconError = 16;
// Every error box: one OK button and the error icon.
inline constexpr int kErrorFlags = kBoxOk | kBoxIconError;
// What the box returns for its one OK button.
inline constexpr int kBoxResultOk = 1;

// The one way the commands talk to the user. The window shows a modal box; the command-line
// converter prints a line on standard error.
class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Returns the button pressed; every caller in this program ignores it.
    virtual int ShowMessage(const std::string& text, const std::string& caption, int flags) = 0;
};

// An error box captioned "Error".
inline void ShowError(IMessageBox& box, const std::string& text) {
    box.ShowMessage(text, kErrorCaption, kErrorFlags);
}

} // namespace vellomar
