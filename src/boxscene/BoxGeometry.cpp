#include "vellomar/BoxGeometry.h"

#include <cmath>
#include <numbers>

namespace vellomar {

TVec3 operator+(TVec3 a, TVec3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
TVec3 operator-(TVec3 a, TVec3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
TVec3 operator*(double k, TVec3 v) { return {k * v.X, k * v.Y, k * v.Z}; }
double Dot(TVec3 a, TVec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
TVec3 Cross(TVec3 a, TVec3 b) { return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}; }

TRotation TRotation::AboutX(double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    TRotation r;
    r.rows_ = {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    return r;
}

TRotation TRotation::AboutY(double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    TRotation r;
    r.rows_ = {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    return r;
}

TVec3 TRotation::operator*(TVec3 v) const {
    return {rows_[0][0] * v.X + rows_[0][1] * v.Y + rows_[0][2] * v.Z,
            rows_[1][0] * v.X + rows_[1][1] * v.Y + rows_[1][2] * v.Z,
            rows_[2][0] * v.X + rows_[2][1] * v.Y + rows_[2][2] * v.Z};
}

TRotation TRotation::operator*(const TRotation& first) const {
    TRotation product;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += rows_[i][k] * first.rows_[k][j];
            product.rows_[i][j] = sum;
        }
    return product;
}

TRotation Dragged(const TRotation& turn, double dx, double dy) {
    // Half a degree per pixel: a drag across the view turns the box about half way round.
    constexpr double kRadiansPerPixel = std::numbers::pi / 360;
    // About the view's own axes, so a drag turns the box the way the pointer goes however it
    // has been turned before.
    return TRotation::AboutX(dy * kRadiansPerPixel) * TRotation::AboutY(dx * kRadiansPerPixel) * turn;
}

namespace {

// A face as its corner at texture (0, 0) and the edges along s and t.
struct TFaceFrame {
    TVec3 Origin;
    TVec3 S;
    TVec3 T;
};

constexpr std::array<TFaceFrame, 6> kFrames{{
    {{-1, -1, 1}, {2, 0, 0}, {0, 2, 0}},   // front: s along +X, t along +Y
    {{1, -1, -1}, {-2, 0, 0}, {0, 2, 0}},  // back: s along -X
    {{1, -1, 1}, {0, 0, -2}, {0, 2, 0}},   // right: s along -Z
    {{-1, -1, -1}, {0, 0, 2}, {0, 2, 0}},  // left: s along +Z
    {{-1, 1, 1}, {2, 0, 0}, {0, 0, -2}},   // top: t along -Z
    {{-1, -1, -1}, {2, 0, 0}, {0, 0, 2}},  // bottom: t along +Z
}};

} // namespace

TVec3 BoxFacePoint(TBoxFace face, double s, double t) {
    const TFaceFrame& frame = kFrames[face];
    return frame.Origin + s * frame.S + t * frame.T;
}

TVec3 BoxFaceNormal(TBoxFace face) {
    // Seen from outside, s runs right and t up, so s x t points out of the box.
    const TFaceFrame& frame = kFrames[face];
    return 0.25 * Cross(frame.S, frame.T);
}

} // namespace vellomar
