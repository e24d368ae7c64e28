#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "vellomar/BoxGeometry.h"
#include "vellomar/BoxScene.h"

namespace vellomar {
namespace {

void ExpectNear(TVec3 actual, TVec3 expected) {
    EXPECT_NEAR(actual.X, expected.X, 1e-9);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-9);
    EXPECT_NEAR(actual.Z, expected.Z, 1e-9);
}

// Each face seen from outside: the texture's bottom left corner, the way its rows run (s) and the
// way its columns run up (t), as a browser places a texture on a box.
TEST(BoxFaces, PlaceTheTextureUprightAsSeenFromOutside) {
    struct TCase {
        TBoxFace Face;
        TVec3 Origin;
        TVec3 AlongS;
        TVec3 AlongT;
        TVec3 Normal;
    };
    const TCase cases[] = {
        {bfFront, {-1, -1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {bfBack, {1, -1, -1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {bfRight, {1, -1, 1}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {bfLeft, {-1, -1, -1}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {bfTop, {-1, 1, 1}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},    // seen from above, -Z up
        {bfBottom, {-1, -1, -1}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, // seen from below, +Z up
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Face);
        ExpectNear(BoxFacePoint(c.Face, 0, 0), c.Origin);
        ExpectNear(BoxFacePoint(c.Face, 1, 0) - BoxFacePoint(c.Face, 0, 0), 2 * c.AlongS);
        ExpectNear(BoxFacePoint(c.Face, 0, 1) - BoxFacePoint(c.Face, 0, 0), 2 * c.AlongT);
        ExpectNear(BoxFaceNormal(c.Face), c.Normal);
    }
}

TEST(BoxCamera, TheSmallerSideSpansAQuarterOfPi) {
    const double edge = 10 * std::tan(kFieldOfView / 2); // at the depth of the origin
    const TBoxCamera wide(200, 100), tall(100, 200);
    EXPECT_NEAR(wide.Project({0, edge, 0}).Y, 0, 1e-9);
    EXPECT_NEAR(wide.Project({-edge, 0, 0}).X, 50, 1e-9);
    EXPECT_NEAR(tall.Project({edge, 0, 0}).X, 100, 1e-9);
    EXPECT_NEAR(tall.Project({0, -edge, 0}).Y, 150, 1e-9);
    // Nearer is larger: the front face's corner lies at depth 9.
    const double focal = 50 / std::tan(kFieldOfView / 2);
    EXPECT_NEAR(wide.Project({1, 1, 1}).X, 100 + focal / 9, 1e-9);
    EXPECT_NEAR(wide.Project({1, 1, 1}).Y, 50 - focal / 9, 1e-9);
}

TEST(VisibleFaces, UnturnedShowsTheFrontFullyLit) {
    const auto faces = VisibleFaces(TRotation(), 200, 100);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].Face, bfFront);
    EXPECT_DOUBLE_EQ(faces[0].Light, 1);
    const double half = 50 / std::tan(kFieldOfView / 2) / 9;
    EXPECT_NEAR(faces[0].Corners[0].X, 100 - half, 1e-9); // texture (0, 0): bottom left
    EXPECT_NEAR(faces[0].Corners[0].Y, 50 + half, 1e-9);
    EXPECT_NEAR(faces[0].Corners[2].X, 100 + half, 1e-9); // texture (1, 1): top right
    EXPECT_NEAR(faces[0].Corners[2].Y, 50 - half, 1e-9);
    EXPECT_NEAR(ScreenSpan(faces[0]), 2 * half, 1e-9);
}

TEST(VisibleFaces, EachLitByTheCosineOfItsNormalAndTheView) {
    const double a = std::numbers::pi / 6, b = std::numbers::pi / 4;
    const auto faces = VisibleFaces(TRotation::AboutX(b) * TRotation::AboutY(a), 300, 300);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0].Face, bfFront);
    EXPECT_NEAR(faces[0].Light, std::cos(a) * std::cos(b), 1e-12);
    EXPECT_EQ(faces[1].Face, bfLeft);
    EXPECT_NEAR(faces[1].Light, std::sin(a) * std::cos(b), 1e-12);
    EXPECT_EQ(faces[2].Face, bfTop);
    EXPECT_NEAR(faces[2].Light, std::sin(b), 1e-12);
}

TEST(VisibleFaces, InPerspectiveAFaceAtAGrazingAngleIsHidden) {
    // Turned 85 degrees, the front face's normal still leans towards the viewer, but the eye lies
    // behind the face's plane.
    const auto faces = VisibleFaces(TRotation::AboutY(85 * std::numbers::pi / 180), 300, 300);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].Face, bfLeft);
}

TEST(Dragged, TurnsTheBoxTheWayThePointerGoes) {
    // 180 pixels make a quarter turn.
    ExpectNear(Dragged(TRotation(), 180, 0) * BoxFaceNormal(bfLeft), {0, 0, 1});
    ExpectNear(Dragged(TRotation(), 0, 180) * BoxFaceNormal(bfTop), {0, 0, 1});
    ExpectNear(Dragged(TRotation(), -180, 0) * BoxFaceNormal(bfRight), {0, 0, 1});
    // After a quarter turn right, dragging down still brings the top into view: the turn is
    // about the view's axes, not the box's.
    ExpectNear(Dragged(Dragged(TRotation(), 180, 0), 0, 180) * BoxFaceNormal(bfTop), {0, 0, 1});
}

} // namespace
} // namespace vellomar
