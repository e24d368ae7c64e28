#pragma once

#include <QString>
#include <QWidget>

#include "BoxPainter.h"
#include "vellomar/BoxGeometry.h"

class QPlainTextEdit;

namespace vellomar {

// The Box tab: the box scene with the texture of a text view's text as it stands, or the reader's
// message when the text holds none. The text is read when the view is drawn, never before, so
// changing it while the tab is hidden costs nothing. Dragging turns the box.
class TBoxView : public QWidget {
    Q_OBJECT
public:
    explicit TBoxView(QWidget* parent = nullptr);

    // Shows the texture of this view's text from now on.
    void Follow(QPlainTextEdit* text);
    // Shows this texture, until the followed text changes.
    void SetTexture(const TSFImage& texture);
    void SetTurn(const TRotation& turn);

    // What is shown instead of the box when the text cannot be read; empty while the box is shown.
    QString Message() const { return message_; }
    // How often the followed text has been read.
    int TextReads() const { return textReads_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ReadText();

    QPlainTextEdit* text_ = nullptr;
    bool textChanged_ = false;
    int textReads_ = 0;
    TBoxTexture texture_;
    QString message_;
    TRotation turn_;
    QPoint dragFrom_;
};

} // namespace vellomar
