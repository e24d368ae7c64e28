/*
 * Implements the window behaviours of TForm. FinishBuilding records the designed window size and
 * the anchors and geometry of each direct child. It then installs the form as the event filter of
 * every descendant, so that Enter and Esc can be caught. resizeEvent places anchored controls from
 * the recorded bounds and the size difference, so it does nothing until FinishBuilding has run.
 * ShareAccelerator replaces the controls' own mnemonics with one shortcut on the form.
 */
#include "Form.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QVariant>

namespace vellomar {

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::FinishBuilding() {
    designSize_ = size();
    anchored_.clear();
    // Only direct children are read for anchors; a control inside a group box is not moved by the
    // window's resize.
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant anchors = control->property("anchors");
        if (!anchors.isValid())
            continue;
        const QStringList sides = anchors.toString().split(u',', Qt::SkipEmptyParts);
        const auto has = [&sides](const char* side) { return sides.contains(QLatin1String(side)); };
        anchored_.push_back({control, control->geometry(), has("left"), has("top"), has("right"), has("bottom")});
    }
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void TForm::ShareAccelerator(const QList<QAbstractButton*>& controls) {
    if (controls.isEmpty())
        return;
    // Qt would only move the focus between controls whose accelerators clash, pressing none of them.
    const QKeySequence key = QKeySequence::mnemonic(controls.first()->text());
    // Every control's own shortcut is cleared, so the form's single shortcut is the only binding
    // for the key.
    for (QAbstractButton* control : controls)
        control->setShortcut(QKeySequence());
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, [controls] {
        // The first enabled control in list order takes the press. A control that cannot take the
        // focus is still clicked.
        for (QAbstractButton* control : controls) {
            if (!control->isEnabled())
                continue;
            if (control->focusPolicy() != Qt::NoFocus)
                control->setFocus(Qt::ShortcutFocusReason);
            control->animateClick();
            return;
        }
    });
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    // Propagated keys reach the focused control's parents too; act once, where the key arrives.
    if (event->type() != QEvent::KeyPress || watched != focusWidget())
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool escape = key->key() == Qt::Key_Escape;
    if (!enter && !escape)
        return false;
    // Returning false for Enter lets the text view insert its line break. Returning true for Esc
    // swallows it, so the cancel button does not fire.
    if (qobject_cast<QPlainTextEdit*>(watched) != nullptr)
        return escape;
    constexpr Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((key->modifiers() & held) != 0)
        return true; // pressed with a modifier, Enter and Esc press nothing, not even a focused button
    QPushButton* target = nullptr;
    if (escape)
        target = cancelButton_;
    else if (auto* focused = qobject_cast<QPushButton*>(watched))
        target = focused;
    else if (defaultButton_ != nullptr && defaultButton_->isEnabled())
        target = defaultButton_;
    if (target != nullptr)
        target->click();
    return true;
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (designSize_.isEmpty())
        return;
    // Each control is placed from its designed bounds plus the total difference, so repeated
    // resizes never drift. Example: the design is 400 wide and the window becomes 450. A control
    // anchored left and right, 100 wide, grows to 150; one anchored right only moves 50 to the
    // right.
    const int dx = width() - designSize_.width();
    const int dy = height() - designSize_.height();
    for (const TAnchored& a : anchored_) {
        if (a.Control == nullptr)
            continue;
        QRect r = a.Bounds;
        if (a.Right) {
            if (a.Left)
                r.setWidth(r.width() + dx);
            else
                r.moveLeft(r.left() + dx);
        }
        if (a.Bottom) {
            if (a.Top)
                r.setHeight(r.height() + dy);
            else
                r.moveTop(r.top() + dy);
        }
        a.Control->setGeometry(r);
    }
}

} // namespace vellomar
