// The Box tab's drawing: pixels at chosen points of the turned box against the headlight's rule.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "BoxView.h"
#include "GuiSession.h"
#include "vellomar/BoxScene.h"

namespace vellomar {
namespace {

using test::TGuiSession;

constexpr int kSide = 300;

// Three faces in view: the front lit by cos 30 * cos 20, the left by sin 30 * cos 20, the top by sin 20.
const TRotation kThreeFaces =
    TRotation::AboutX(20 * std::numbers::pi / 180) * TRotation::AboutY(30 * std::numbers::pi / 180);

struct TRgb {
    double Red, Green, Blue;
};

// The faces in view after that turn and their light: the cosine between each normal and the view.
const struct {
    TBoxFace Face;
    double Light;
} kFacesInView[] = {
    {bfFront, std::cos(std::numbers::pi / 6) * std::cos(std::numbers::pi / 9)},
    {bfLeft, std::sin(std::numbers::pi / 6) * std::cos(std::numbers::pi / 9)},
    {bfTop, std::sin(std::numbers::pi / 9)},
};

QImage Shot(TBoxView& view) {
    view.resize(kSide, kSide);
    return view.grab().toImage();
}

// The pixel under the point of a face at texture coordinates (s, t).
QRgb PixelAt(const QImage& shot, const TRotation& turn, TBoxFace face, double s, double t) {
    const TScreenPoint at = TBoxCamera(kSide, kSide).Project(turn * BoxFacePoint(face, s, t));
    return shot.pixel(static_cast<int>(std::floor(at.X)), static_cast<int>(std::floor(at.Y)));
}

// A browser's colour: the surface colour (0 to 1) times the light, times the alpha over black. Over
// black alone: the box is solid, so a clear face shows no back face behind it.
void ExpectLit(QRgb pixel, TRgb surface, double alpha, double light) {
    const auto level = [&](double c) { return 255 * c * alpha * light; };
    EXPECT_NEAR(qRed(pixel), level(surface.Red), 1.5);
    EXPECT_NEAR(qGreen(pixel), level(surface.Green), 1.5);
    EXPECT_NEAR(qBlue(pixel), level(surface.Blue), 1.5);
}

TEST(BoxView, FaceCentresFollowTheHeadlightAndTheMaterial) {
    const TGuiSession session;
    struct TCase {
        const char* Name;
        TSFImage Texture;
        TRgb Surface;
        double Alpha;
    };
    const double grey = 0.8 * 0x80 / 255.0;
    const TCase cases[] = {
        {"no texture: Material's 0.8 grey", {0, 0, 0, {}, {}}, {0.8, 0.8, 0.8}, 1},
        {"intensity scales the grey", {1, 1, 1, {0x80}, {}}, {grey, grey, grey}, 1},
        {"intensity and alpha", {1, 1, 2, {0x80c0}, {}}, {grey, grey, grey}, 0xc0 / 255.0},
        {"colour replaces the grey", {1, 1, 3, {0x4080c0}, {}}, {0x40 / 255.0, 0x80 / 255.0, 0xc0 / 255.0}, 1},
        {"colour and alpha", {1, 1, 4, {0x4080c060}, {}}, {0x40 / 255.0, 0x80 / 255.0, 0xc0 / 255.0}, 0x60 / 255.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBoxView view;
        view.SetTexture(c.Texture);
        view.SetTurn(kThreeFaces);
        const QImage shot = Shot(view);
        for (const auto& face : kFacesInView) {
            SCOPED_TRACE(face.Face);
            ExpectLit(PixelAt(shot, kThreeFaces, face.Face, 0.5, 0.5), c.Surface, c.Alpha, face.Light);
        }
        EXPECT_EQ(shot.pixel(2, 2), qRgb(0, 0, 0)) << "the background a scene without one shows";
    }
}

TEST(BoxView, EachFaceShowsTheTextureUprightWithItsFirstRowAtTheBottom) {
    const TGuiSession session;
    // Bottom row red, green; top row blue, white.
    TBoxView view;
    view.SetTexture({2, 2, 3, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff}, {}});
    view.SetTurn(kThreeFaces);
    const QImage shot = Shot(view);
    const struct {
        double S, T;
        TRgb Color;
    } quarters[] = {{0.25, 0.25, {1, 0, 0}}, {0.75, 0.25, {0, 1, 0}}, {0.25, 0.75, {0, 0, 1}}, {0.75, 0.75, {1, 1, 1}}};
    for (const auto& face : kFacesInView)
        for (const auto& q : quarters) {
            SCOPED_TRACE(testing::Message() << "face " << face.Face << " at " << q.S << ", " << q.T);
            ExpectLit(PixelAt(shot, kThreeFaces, face.Face, q.S, q.T), q.Color, 1, face.Light);
        }
}

TEST(BoxView, MagnifiedTexelsStaySharpMinifiedOnesAreAveraged) {
    const TGuiSession session;
    // Magnified: a point just left of the middle shows the left texel alone, not a blend.
    TBoxView magnified;
    magnified.SetTexture({2, 1, 1, {0x00, 0xff}, {}});
    EXPECT_EQ(PixelAt(Shot(magnified), TRotation(), bfFront, 0.45, 0.5), qRgb(0, 0, 0));
    // Minified: single-pixel black and white squares, far more than the face has pixels, become
    // their mean instead of a pattern of whichever pixels a sample hits.
    constexpr int kChecks = 256;
    TSFImage checks{kChecks, kChecks, 1, std::vector<std::uint32_t>(kChecks * kChecks), {}};
    for (int y = 0; y < kChecks; ++y)
        for (int x = 0; x < kChecks; ++x) checks.Pixels[static_cast<std::size_t>(y * kChecks + x)] = (x + y) % 2 ? 0xff : 0;
    TBoxView minified;
    minified.SetTexture(checks);
    const QImage shot = Shot(minified);
    for (double s : {0.3, 0.5, 0.7})
        ExpectLit(PixelAt(shot, TRotation(), bfFront, s, 0.5), {0.4, 0.4, 0.4}, 1, 1);
}

TEST(BoxView, DraggingTurnsTheBox) {
    const TGuiSession session;
    TBoxView dragged, turned;
    for (TBoxView* view : {&dragged, &turned}) view->SetTexture({1, 1, 3, {0x4080c0}, {}});
    const QImage before = Shot(dragged);
    const QPointF from(150, 150), to(210, 130);
    QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    for (QMouseEvent* event : {&press, &move, &release}) QApplication::sendEvent(&dragged, event);
    turned.SetTurn(Dragged(TRotation(), 60, -20));
    const QImage after = Shot(dragged);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, Shot(turned));
}

} // namespace
} // namespace vellomar
