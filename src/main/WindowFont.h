#pragma once

#include <QString>

namespace vellomar {

// The window is laid out in "MS Sans Serif", which Linux desktops lack; Liberation Sans has its
// metrics, so the designed layout holds when it is drawn instead.
inline constexpr char kDesignedFontFamily[] = "MS Sans Serif";
inline constexpr char kStandInFontFamily[] = "Liberation Sans";

// Draws the window's designed family in its stand-in wherever the designed one is missing, and
// says on standard error when neither is installed, as then the labels and frames may not line up.
void SubstituteWindowFont();

// The one-line notice for a window asked to draw `designed`: empty when `designed` or `standIn` is
// what gets drawn, otherwise it names the missing font, the one drawn instead and where to get it.
QString MissingFontNotice(const QString& designed, const QString& standIn);

} // namespace vellomar
