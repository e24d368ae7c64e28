#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vellomar/ConvertOptions.h"

namespace vellomar {

// One output style as every part of the program names it.
struct TStyleRow {
    TOutputStyle Style;
    int ItemIndex;         // its button in the window's Output group; -1: the converter's only
    const char* Name;      // the converter's --style value
    int SaveFilterIndex;   // the Save dialog's file type for it, counted from 1; 0: none
    const char* Extension; // of its files, without the dot
    bool OpenAfterSaving;  // a saved file of this style is handed to the desktop to open
};

// Every style, in the order of the enumerators and the converter's help.
inline constexpr TStyleRow kOutputStyles[] = {
    {osPlainText, 0, "plain", 1, "txt", false},
    {osCSource, 1, "c", 2, "c", false},
    {osVRMLBox, 2, "vrml", 4, "wrl", true},
    {osX3DClassic, -1, "x3dv", 0, "x3dv", false},
    {osX3DXML, -1, "x3d", 0, "x3d", false},
    {osX3DJSON, -1, "x3dj", 0, "x3dj", false},
};

const TStyleRow& StyleRow(TOutputStyle style);
// The style of a button of the window's Output group; plain text when none is selected.
TOutputStyle StyleAtItem(int itemIndex);
// The style the converter calls name, if any.
std::optional<TOutputStyle> StyleNamed(std::string_view name);
// The converter's names joined by separator: "plain|c|vrml|...".
std::string StyleNames(std::string_view separator);

// The colour mode of a button of the window's Colors group; colour unless Grayscale is selected.
TColorMode ColorModeAtItem(int itemIndex);

} // namespace vellomar
