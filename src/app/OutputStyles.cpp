/*
 * Looks styles up in kOutputStyles by enumerator, by window button or by converter name, and joins
 * the names for help text.
 */
#include "vellomar/OutputStyles.h"

namespace vellomar {

const TStyleRow& StyleRow(TOutputStyle style) {
    for (const TStyleRow& row : kOutputStyles)
        if (row.Style == style)
            return row;
    // An enumerator missing from the table falls back to the first row, plain text.
    return kOutputStyles[0];
}

TOutputStyle StyleAtItem(int itemIndex) {
    // Requiring a non-negative ItemIndex stops the converter-only rows, marked -1, from matching a
    // negative index.
    for (const TStyleRow& row : kOutputStyles)
        if (row.ItemIndex >= 0 && row.ItemIndex == itemIndex)
            return row.Style;
    return osPlainText;
}

std::optional<TOutputStyle> StyleNamed(std::string_view name) {
    for (const TStyleRow& row : kOutputStyles)
        if (name == row.Name)
            return row.Style;
    return std::nullopt;
}

std::string StyleNames(std::string_view separator) {
    std::string names;
    for (const TStyleRow& row : kOutputStyles) {
        // The separator goes before every name but the first, which gives "plain|c|vrml" for "|".
        if (!names.empty())
            names += separator;
        names += row.Name;
    }
    return names;
}

TColorMode ColorModeAtItem(int itemIndex) {
    // Only the index equal to cmGrayscale gives grayscale; any other index gives colour.
    return itemIndex == cmGrayscale ? cmGrayscale : cmRGB;
}

} // namespace vellomar
