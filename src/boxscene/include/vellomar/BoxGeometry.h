#pragma once

#include <array>

namespace vellomar {

struct TVec3 {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

TVec3 operator+(TVec3 a, TVec3 b);
TVec3 operator-(TVec3 a, TVec3 b);
TVec3 operator*(double k, TVec3 v);
double Dot(TVec3 a, TVec3 b);
TVec3 Cross(TVec3 a, TVec3 b);

// A turn of the box about its centre: an orthonormal matrix, row by row.
class TRotation {
public:
    TRotation() = default; // no turn
    static TRotation AboutX(double radians);
    static TRotation AboutY(double radians);

    TVec3 operator*(TVec3 v) const;
    // This turn after the other one.
    TRotation operator*(const TRotation& first) const;

private:
    std::array<std::array<double, 3>, 3> rows_{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};

// The turn after a drag of (dx, dy) screen pixels: dragging right brings the left face into view,
// dragging down the top face, whatever the box's turn so far.
TRotation Dragged(const TRotation& turn, double dx, double dy);

// The six faces of the 2 x 2 x 2 box centred on the origin.
enum TBoxFace { bfFront, bfBack, bfRight, bfLeft, bfTop, bfBottom };
inline constexpr std::array<TBoxFace, 6> kBoxFaces{bfFront, bfBack, bfRight, bfLeft, bfTop, bfBottom};

// The point of the unturned box's face at texture coordinates (s, t), both 0 to 1: (0, 0) is
// where the texture's first pixel (its bottom left corner) lies. Each face shows the texture
// upright as seen from outside the box with +Y up; the top face as seen from above with -Z up,
// the bottom face as seen from below with +Z up.
TVec3 BoxFacePoint(TBoxFace face, double s, double t);
// The unturned face's outward unit normal.
TVec3 BoxFaceNormal(TBoxFace face);

} // namespace vellomar
