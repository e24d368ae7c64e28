#include "BoxPainter.h"

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include "vellomar/BoxScene.h"

namespace vellomar {

namespace {

int LongestSide(const TSurfaceImage& image) { return std::max(image.Width, image.Height); }

void BuildLevels(std::vector<TSurfaceImage>& levels, TSurfaceImage full) {
    levels.push_back(std::move(full));
    while (LongestSide(levels.back()) > 1) levels.push_back(HalfSize(levels.back()));
}

} // namespace

TBoxTexture::TBoxTexture() { BuildLevels(levels_, SurfaceOf(TSFImage{})); }

TBoxTexture::TBoxTexture(const TSFImage& texture) { BuildLevels(levels_, SurfaceOf(texture)); }

const TSurfaceImage& TBoxTexture::LevelFor(double span, bool& minified) const {
    minified = LongestSide(levels_.front()) > span;
    // The smallest level still at least as large as the face: bilinear filtering of it then never
    // skips a pixel, as mipmapping does.
    std::size_t level = 0;
    while (level + 1 < levels_.size() && LongestSide(levels_[level + 1]) >= span) ++level;
    return levels_[level];
}

void DrawBox(QPainter& painter, const TBoxTexture& texture, const TRotation& turn, const QSize& size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    for (const TFaceView& face : VisibleFaces(turn, size.width(), size.height())) {
        bool minified = false;
        const TSurfaceImage& level = texture.LevelFor(ScreenSpan(face), minified);
        const QImage image(reinterpret_cast<const uchar*>(level.Pixels.data()), level.Width, level.Height,
                           static_cast<qsizetype>(level.Width) * 4, QImage::Format_RGB32);
        // Texture (0, 0) is the picture's bottom left corner.
        const auto width = static_cast<qreal>(level.Width), height = static_cast<qreal>(level.Height);
        const QPolygonF picture{QPointF(0, height), QPointF(width, height), QPointF(width, 0), QPointF(0, 0)};
        QPolygonF screen;
        for (const TScreenPoint& corner : face.Corners) screen << QPointF(corner.X, corner.Y);
        QTransform placement;
        if (!QTransform::quadToQuad(picture, screen, placement)) continue;
        painter.save();
        painter.setTransform(placement);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, minified);
        // Faces do not overlap and the ground is black, so the opacity is the face's light.
        painter.setOpacity(face.Light);
        painter.drawImage(QPointF(0, 0), image);
        painter.restore();
    }
}

} // namespace vellomar
