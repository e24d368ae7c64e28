/*
 * Keeps a caption beside a line edit, with the label created on the edit's parent so it can stand
 * outside the edit's rectangle. Every setter and the move, resize and font events call PlaceLabel,
 * which sizes and places the label, then lowers its font while LabelFits finds it outside the
 * parent or over a sibling.
 */
#include "LabeledEdit.h"

#include <QEvent>
#include <QFont>
#include <QLabel>

namespace vellomar {

TLabeledEdit::TLabeledEdit(QWidget* parent) : QLineEdit(parent), label_(new QLabel(parent)) {
    label_->setBuddy(this);
}

TLabeledEdit::~TLabeledEdit() {
    // The label belongs to the parent, not the edit, so it is deleted here. The QPointer reads
    // null once the label is gone, and deleting null does nothing.
    delete label_;
}

QString TLabeledEdit::labelText() const {
    return label_->text();
}

void TLabeledEdit::setLabelText(const QString& text) {
    label_->setText(text);
    PlaceLabel();
}

void TLabeledEdit::setLabelPosition(TLabelPosition position) {
    position_ = position;
    PlaceLabel();
}

void TLabeledEdit::setLabelSpacing(int spacing) {
    spacing_ = spacing;
    PlaceLabel();
}

void TLabeledEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        label_->setEnabled(isEnabled());
    else if (event->type() == QEvent::FontChange)
        PlaceLabel();
}

void TLabeledEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceLabel();
}

void TLabeledEdit::PlaceLabel() {
    // Start from the window's font each time, so a label shrunk for one font grows back for the next.
    label_->setFont(QFont());
    QFont font = label_->font();
    for (;;) {
        label_->adjustSize();
        const QRect edit = geometry();
        // Above, the label's bottom sits spacing_ pixels over the edit's top. Left, it is centred
        // by height: an edit 21 high and a label 13 high put it 4 pixels below the edit's top.
        if (position_ == lpAbove)
            label_->move(edit.left(), edit.top() - label_->height() - spacing_);
        else
            label_->move(edit.left() - label_->width() - spacing_, edit.top() + (edit.height() - label_->height()) / 2);
        // Stops when the label fits or the font can get no smaller; the smallest size tried is
        // then kept even if it still overlaps.
        if (LabelFits() || !Shrink(font))
            return;
        label_->setFont(font);
    }
}

bool TLabeledEdit::LabelFits() const {
    const QWidget* parent = label_->parentWidget();
    const QRect bounds = label_->geometry();
    if (parent == nullptr)
        return true;
    if (!parent->rect().contains(bounds))
        return false;
    for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != label_ && other->geometry().intersects(bounds))
            return false;
    return true;
}

bool TLabeledEdit::Shrink(QFont& font) {
    // Below this a caption is no longer readable; it is then left at this size.
    constexpr qreal kSmallestPointSize = 5;
    if (font.pointSizeF() > 0) {
        if (font.pointSizeF() - 0.5 < kSmallestPointSize)
            return false;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    } else {
        if (font.pixelSize() <= 7)
            return false;
        font.setPixelSize(font.pixelSize() - 1);
    }
    return true;
}

} // namespace vellomar
