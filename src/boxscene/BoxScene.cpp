#include "vellomar/BoxScene.h"

#include <algorithm>
#include <cmath>

namespace vellomar {

TBoxCamera::TBoxCamera(int width, int height)
    : centreX_(width / 2.0), centreY_(height / 2.0),
      focal_(std::min(width, height) / 2.0 / std::tan(kFieldOfView / 2)) {}

TScreenPoint TBoxCamera::Project(TVec3 point) const {
    const double depth = kEyePosition.Z - point.Z;
    return {centreX_ + focal_ * (point.X - kEyePosition.X) / depth,
            centreY_ - focal_ * (point.Y - kEyePosition.Y) / depth};
}

std::vector<TFaceView> VisibleFaces(const TRotation& turn, int width, int height) {
    const TBoxCamera camera(width, height);
    // The headlight shines along the view, -Z; the light comes from +Z.
    constexpr TVec3 kTowardsLight{0, 0, 1};
    std::vector<TFaceView> faces;
    for (TBoxFace face : kBoxFaces) {
        const TVec3 normal = turn * BoxFaceNormal(face);
        const TVec3 centre = turn * BoxFacePoint(face, 0.5, 0.5);
        // In perspective a face is seen when the eye is on its outer side, which is not the
        // same as its normal pointing towards +Z.
        if (Dot(normal, kEyePosition - centre) <= 0) continue;
        TFaceView view;
        view.Face = face;
        constexpr std::array<std::array<double, 2>, 4> kCorners{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
        for (std::size_t i = 0; i < kCorners.size(); ++i)
            view.Corners[i] = camera.Project(turn * BoxFacePoint(face, kCorners[i][0], kCorners[i][1]));
        view.Light = std::max(0.0, Dot(normal, kTowardsLight));
        faces.push_back(view);
    }
    return faces;
}

double ScreenSpan(const TFaceView& face) {
    double span = 0;
    for (std::size_t i = 0; i < face.Corners.size(); ++i) {
        const TScreenPoint a = face.Corners[i];
        const TScreenPoint b = face.Corners[(i + 1) % face.Corners.size()];
        span = std::max(span, std::hypot(b.X - a.X, b.Y - a.Y));
    }
    return span;
}

} // namespace vellomar
