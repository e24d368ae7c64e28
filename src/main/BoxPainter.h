#pragma once

#include <vector>

#include "vellomar/BoxGeometry.h"
#include "vellomar/BoxSurface.h"
#include "vellomar/SFImage.h"

class QPainter;
class QSize;

namespace vellomar {

// A texture ready for drawing on the box: its surface colours at full size and at every half size
// down to one pixel, for faces that show it smaller than it is.
class TBoxTexture {
public:
    TBoxTexture(); // no texture: the plain grey box
    explicit TBoxTexture(const TSFImage& texture);

    // The level to draw a face whose longest edge on the screen is span pixels long, and whether it
    // is shown smaller than it is (then it is filtered; a larger one shows its pixels as squares).
    const TSurfaceImage& LevelFor(double span, bool& minified) const;

private:
    std::vector<TSurfaceImage> levels_;
};

// Draws the turned box with its texture as the viewer sees it, over black, on a view of the given
// size.
void DrawBox(QPainter& painter, const TBoxTexture& texture, const TRotation& turn, const QSize& size);

} // namespace vellomar
