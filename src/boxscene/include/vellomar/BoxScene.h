#pragma once

#include <array>
#include <vector>

#include "vellomar/BoxGeometry.h"

namespace vellomar {

// The viewer: at (0, 0, 10) looking down -Z with +Y up; the smaller side of the view spans an
// angle of pi/4.
inline constexpr TVec3 kEyePosition{0, 0, 10};
inline constexpr double kFieldOfView = 0.785398163397448; // pi / 4

struct TScreenPoint {
    double X = 0;
    double Y = 0;
};

// Where the viewer sees points on a view of width x height pixels, y counted downwards.
class TBoxCamera {
public:
    TBoxCamera(int width, int height);
    TScreenPoint Project(TVec3 point) const;

private:
    double centreX_;
    double centreY_;
    double focal_; // pixels per unit at unit distance
};

// One face the viewer sees.
struct TFaceView {
    TBoxFace Face = bfFront;
    // The face's corners on the screen at texture coordinates (0, 0), (1, 0), (1, 1), (0, 1).
    std::array<TScreenPoint, 4> Corners;
    // The cosine between the face's normal and the direction towards the headlight, which
    // shines along the view: 0 when the face turns away from it.
    double Light = 0;
};

// The faces of the turned box that face the eye (the box is solid: its back faces are not drawn).
// They never overlap, so they can be drawn in any order.
std::vector<TFaceView> VisibleFaces(const TRotation& turn, int width, int height);

// The longest edge of a face on the screen, in pixels.
double ScreenSpan(const TFaceView& face);

} // namespace vellomar
