/*
 * Keeps the box view's texture in step with a followed text view without reading the text on every
 * change. A text change only sets a flag and asks for a repaint. The paint event then reads and
 * parses the text if the flag is set, and draws either the box or the reader's failure message.
 * SetTexture replaces the texture directly and clears the flag, so that texture stays until the
 * next text change. Left-button drags turn the box: each mouse move passes the distance moved
 * since the previous event to Dragged.
 */
#include "BoxView.h"

#include <exception>

#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

#include "vellomar/Exception.h"
#include "vellomar/ImageFieldReader.h"

namespace vellomar {

TBoxView::TBoxView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::OpenHandCursor);
}

// The flag is set at once so the first paint reads the text the view already holds, not only text
// typed later.
void TBoxView::Follow(QPlainTextEdit* text) {
    text_ = text;
    textChanged_ = true;
    // Only a mark: a Convert appends many lines, and the text is read once, when next drawn.
    connect(text, &QPlainTextEdit::textChanged, this, [this] {
        textChanged_ = true;
        update();
    });
    update();
}

void TBoxView::SetTexture(const TSFImage& texture) {
    texture_ = TBoxTexture(texture);
    message_.clear();
    textChanged_ = false;
    update();
}

void TBoxView::SetTurn(const TRotation& turn) {
    turn_ = turn;
    update();
}

// The flag is cleared before the read, so a text that fails is not parsed again on every repaint.
// The count rises on each attempt, whether it succeeds or fails.
void TBoxView::ReadText() {
    textChanged_ = false;
    ++textReads_;
    try {
        // The text as Save writes it.
        const QByteArray bytes = text_->toPlainText().toLocal8Bit();
        texture_ = TBoxTexture(ReadImageField(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        message_.clear();
    } catch (...) {
        // Nothing may leave a paint event; whatever went wrong is shown in place of the box.
        texture_ = TBoxTexture();
        message_ = QString::fromStdString(FailureMessage(std::current_exception()));
        // FailureMessage can give an empty string. A fixed line then keeps message_ non-empty,
        // which paintEvent relies on to draw the message instead of the box.
        if (message_.isEmpty()) message_ = tr("The text cannot be read");
    }
}

void TBoxView::paintEvent(QPaintEvent*) {
    if (textChanged_ && text_) ReadText();
    QPainter painter(this);
    if (!message_.isEmpty()) {
        painter.fillRect(rect(), palette().window());
        painter.setPen(palette().windowText().color());
        constexpr int kMargin = 8;
        painter.drawText(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin), Qt::AlignCenter | Qt::TextWordWrap,
                         message_);
        return;
    }
    DrawBox(painter, texture_, turn_, size());
}

void TBoxView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragFrom_ = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
    }
}

void TBoxView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    // The offsets are measured from the previous move event, not from the press, because dragFrom_
    // moves forward on each event; the turn builds up in small steps.
    turn_ = Dragged(turn_, at.x() - dragFrom_.x(), at.y() - dragFrom_.y());
    dragFrom_ = at;
    update();
}

void TBoxView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) setCursor(Qt::OpenHandCursor);
}

} // namespace vellomar
