// The main window: its controls as described, the enabling rules, the keyboard and the up-down.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>

#include "GuiSession.h"
#include "TestImages.h"
#include "WindowFont.h"

namespace vellomar {
namespace {

using test::TGuiSession;

// The name a person would give the focused control: the first named widget from it upwards,
// skipping Qt's own inner parts (a tab widget's tab bar, say).
QString ControlName(const QWidget* widget) {
    // Walks from the widget up through its parents, so a focused inner part such as a tab widget's
    // tab bar reports the named control that holds it. Object names that start with "qt_" belong
    // to Qt's own parts and are passed over.
    for (; widget != nullptr; widget = widget->parentWidget())
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
            return widget->objectName();
    // Returned when nothing has the focus or no widget up the chain has a usable name, so a list
    // of visited controls still gets a readable entry.
    return QStringLiteral("(none)");
}

// Every widget the window description makes: the controls, the radio items, the labels, the tab
// sheets and what they hold. Not Qt's own inner parts.
QList<QWidget*> DescribedWidgets(TFormMain& f) {
    // The controls the form keeps as fields, in the order of the description. The two loops below
    // add the radio items and the edit labels, which are widgets of their own and not fields of
    // the form.
    QList<QWidget*> widgets{f.ButtonBrowseInputFile, f.BitBtnConvert, f.BitBtnQuit, f.PageControlOutput,
                            f.TabSheetOutput, f.MemoOutput, f.TabSheetPreview, f.ScrollBoxPreview, f.ImagePreview,
                            f.ButtonBrowseInputMask, f.CheckBoxUseMask, f.RadioGroupColors, f.RadioGroupOutput,
                            f.LabeledEditPixelsPerLine, f.UpDownPixelsPerLine, f.LabeledEditInputImage,
                            f.LabeledEditInputMask, f.CheckBoxUppercase, f.BitBtnSave, f.BitBtnAbout, f.TabSheetMask,
                            f.ScrollBoxMask, f.ImageMask};
    // The radio items come from each group's Items(), so this list follows whatever items the
    // groups actually built.
    for (const TRadioGroup* group : {f.RadioGroupColors, f.RadioGroupOutput})
        for (QRadioButton* item : group->Items())
            widgets << item;
    // Each labeled edit's caption is a separate QLabel reached through EditLabel(); adding it lets
    // the tooltip and enabling checks cover the labels too.
    for (const TLabeledEdit* edit : {f.LabeledEditPixelsPerLine, f.LabeledEditInputImage, f.LabeledEditInputMask})
        widgets << edit->EditLabel();
    // The tooltip check, the start-state enabling check and the constructor recorder all use this
    // list, so a widget left out here escapes all three.
    return widgets;
}

// Gives the text a description would give a control: a button's or check box's text, a radio
// group's title, an edit's contents, or the tab titles joined by '|'. Any other widget gives an
// empty string, which matches the empty captions in the table.
QString Caption(const QWidget* control) {
    // QAbstractButton covers push buttons and check boxes alike, so both take their caption from
    // text().
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* group = qobject_cast<const TRadioGroup*>(control))
        return group->title();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    // For the three pages this yields "Output|Image|Mask", the caption in the page control's row.
    if (const auto* tabs = qobject_cast<const QTabWidget*>(control)) {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts.join(u'|');
    }
    return {};
}

// Each row gives a control's object name, its class as the meta-object reports it, its caption,
// its tooltip and its geometry; the parent is checked to be the form, so every geometry is in the
// form's coordinates.
TEST(MainWindow, HasEveryControlAsDescribed) {
    TGuiSession session;
    TFormMain& f = session.Form();
    struct Case {
        QWidget* control;
        const char* name;
        const char* kind;
        const char* caption;
        const char* toolTip;
        // x, y, width and height; {304, 8, 81, 25} spans x 304 to 384 and y 8 to 32.
        QRect bounds;
    };
    const Case cases[] = {
        {f.ButtonBrowseInputFile, "ButtonBrowseInputFile", "QPushButton", "&Browse", "Browse for input file", {304, 8, 81, 25}},
        {f.BitBtnConvert, "BitBtnConvert", "QPushButton", "&Convert", "Convert input image", {8, 344, 89, 25}},
        {f.BitBtnQuit, "BitBtnQuit", "QPushButton", "&Quit", "Quit the application", {200, 344, 89, 25}},
        {f.PageControlOutput, "PageControlOutput", "QTabWidget", "Output|Image|Mask", "", {104, 72, 281, 265}},
        {f.ButtonBrowseInputMask, "ButtonBrowseInputMask", "QPushButton", "B&rowse", "Browse for input mask file", {304, 40, 81, 25}},
        {f.CheckBoxUseMask, "CheckBoxUseMask", "QCheckBox", "&Use Mask", "Use the image mask file", {8, 72, 73, 17}},
        {f.RadioGroupColors, "RadioGroupColors", "vellomar::TRadioGroup", "Colors", "Color or grayscale output", {8, 96, 89, 65}},
        {f.RadioGroupOutput, "RadioGroupOutput", "vellomar::TRadioGroup", "Output",
         "Plain text or C/C++ source or sample VRML output", {8, 168, 89, 89}},
        {f.LabeledEditPixelsPerLine, "LabeledEditPixelsPerLine", "vellomar::TLabeledEdit", "32",
         "Maximum number of pixels per line", {8, 280, 57, 21}},
        {f.UpDownPixelsPerLine, "UpDownPixelsPerLine", "vellomar::TUpDown", "", "", {65, 280, 10, 21}},
        {f.LabeledEditInputImage, "LabeledEditInputImage", "vellomar::TLabeledEdit", "", "Name of image file to convert", {72, 8, 225, 21}},
        {f.LabeledEditInputMask, "LabeledEditInputMask", "vellomar::TLabeledEdit", "", "Name of file with image mask", {72, 40, 225, 21}},
        {f.CheckBoxUppercase, "CheckBoxUppercase", "QCheckBox", "&Uppercase", "Uppercase output", {8, 312, 81, 17}},
        {f.BitBtnSave, "BitBtnSave", "QPushButton", "&Save", "Save converted image to file", {104, 344, 89, 25}},
        {f.BitBtnAbout, "BitBtnAbout", "QPushButton", "&About", "About the application", {296, 344, 89, 25}},
    };
    // Controls whose row names a tooltip; every other described widget, labels and radio items
    // included, must have none.
    QList<const QWidget*> withToolTip;
    for (const Case& c : cases) {
        // Names the row in every failure reported inside this loop.
        SCOPED_TRACE(c.name);
        // ASSERT ends the test on a missing control, before the dereferences below.
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(c.control->objectName(), c.name);
        EXPECT_EQ(c.control->parentWidget(), &f);
        // className() includes the namespace for the program's own classes, hence
        // "vellomar::TRadioGroup" and "vellomar::TLabeledEdit" in the table.
        EXPECT_STREQ(c.control->metaObject()->className(), c.kind);
        EXPECT_EQ(Caption(c.control), c.caption);
        EXPECT_EQ(c.control->toolTip(), c.toolTip);
        EXPECT_EQ(c.control->geometry(), c.bounds);
        if (!c.control->toolTip().isEmpty())
            withToolTip << c.control;
    }
    // Second pass over the full described list: any widget that did not get a tooltip from the
    // table fails if it has one.
    for (const QWidget* w : DescribedWidgets(f)) {
        if (!withToolTip.contains(w)) {
            EXPECT_TRUE(w->toolTip().isEmpty()) << "unexpected tooltip on " << w->objectName().toStdString();
        }
    }

    // Expected item captions in order, with '&' before each accelerator letter.
    struct Group { TRadioGroup* group; QStringList items; };
    for (const Group& g : {Group{f.RadioGroupColors, {"&RGB", "&Grayscale"}},
                           Group{f.RadioGroupOutput, {"Plain &Text", "C &Source", "&VRML box"}}}) {
        QStringList items;
        for (const QRadioButton* item : g.group->Items())
            items << item->text();
        EXPECT_EQ(items, g.items);
        // The first item of each group is the one selected at start.
        EXPECT_EQ(g.group->ItemIndex(), 0);
    }

    // The page order is Output, Image, Mask; the caption row above checks only their titles, these
    // lines check which sheet sits on each page.
    EXPECT_EQ(f.PageControlOutput->widget(0), f.TabSheetOutput);
    EXPECT_EQ(f.PageControlOutput->widget(1), f.TabSheetPreview);
    EXPECT_EQ(f.PageControlOutput->widget(2), f.TabSheetMask);
    // The memo is a plain child of the Output sheet, while each picture is the scrolled widget of
    // its scroll area.
    EXPECT_EQ(f.MemoOutput->parentWidget(), f.TabSheetOutput);
    EXPECT_EQ(f.ScrollBoxPreview->widget(), f.ImagePreview);
    EXPECT_EQ(f.ScrollBoxMask->widget(), f.ImageMask);
}

TEST(MainWindow, StartsInItsDesignedState) {
    TGuiSession session;
    TFormMain& f = session.Form();
    // Shown so that geometry, frame position and focus are those of a visible window.
    session.Show();

    EXPECT_EQ(f.windowTitle(), "Vellomar");
    // The base size that AnchoredControlsFollowTheWindowsSize later grows by 50 by 30.
    EXPECT_EQ(f.size(), QSize(392, 375));
    // Equal minimum and maximum sizes leave nothing for the user to drag.
    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "the user cannot resize it";
    const Qt::WindowFlags flags = f.windowFlags();
    // Of the title-bar hints, minimize and maximize must be off and close and the system menu on.
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    // frameGeometry includes the title bar and border, so this fixes the outer corner rather than
    // the client area.
    EXPECT_EQ(f.frameGeometry().topLeft(), QPoint(192, 109));
    EXPECT_EQ(f.palette().color(QPalette::Window), f.palette().color(QPalette::Button));
    // This is the requested family; the family actually drawn is checked through QFontInfo in the
    // LabeledEdits font test.
    EXPECT_EQ(f.font().family(), "MS Sans Serif");
    EXPECT_EQ(f.font().pointSize(), 8);

    // The focus starts on the image Browse button, which is also first in the tab order.
    EXPECT_EQ(f.focusWidget(), f.ButtonBrowseInputFile);
    // The Mask page is current at start, not the first page.
    EXPECT_EQ(f.PageControlOutput->currentWidget(), f.TabSheetMask);
    for (const QWidget* control : DescribedWidgets(f)) {
        // Exactly these three are disabled at start; every other described widget is expected
        // enabled.
        const bool disabledAtStart =
            control == f.BitBtnConvert || control == f.BitBtnSave || control == f.CheckBoxUseMask;
        EXPECT_EQ(control->isEnabled(), !disabledAtStart) << control->objectName().toStdString();
    }
    // Convert is the default button, which the Enter cases of the keyboard test depend on.
    EXPECT_TRUE(f.BitBtnConvert->isDefault());
    EXPECT_TRUE(f.LabeledEditInputImage->text().isEmpty());
    EXPECT_TRUE(f.LabeledEditInputMask->text().isEmpty());
    EXPECT_FALSE(f.CheckBoxUseMask->isChecked());
    EXPECT_FALSE(f.CheckBoxUppercase->isChecked());
    EXPECT_EQ(f.LabeledEditPixelsPerLine->text(), "32");
    // The up-down's position agrees with the edit's text at start, and its range of 1 to 100
    // bounds the stepping test.
    EXPECT_EQ(f.UpDownPixelsPerLine->Position(), 32);
    EXPECT_EQ(f.UpDownPixelsPerLine->minimum(), 1);
    EXPECT_EQ(f.UpDownPixelsPerLine->maximum(), 100);
    // With NoFocus the up-down is never a Tab stop, and the stepping test checks that clicking it
    // leaves the focus in the edit.
    EXPECT_EQ(f.UpDownPixelsPerLine->focusPolicy(), Qt::NoFocus);

    EXPECT_EQ(f.MemoOutput->toPlainText(), "\n") << "one empty line";
    // Editable: the keyboard test expects Enter in the memo to add a new line.
    EXPECT_FALSE(f.MemoOutput->isReadOnly());
    EXPECT_EQ(f.MemoOutput->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(f.MemoOutput->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(f.MemoOutput->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // tabChangesFocus lets Tab leave the memo, which the tab-order test needs when its route
    // passes MemoOutput.
    EXPECT_TRUE(f.MemoOutput->tabChangesFocus());

    // Both scroll areas are sunken, framed, scroll sideways only as needed and take no focus,
    // which keeps them out of the tab order.
    for (const QScrollArea* box : {f.ScrollBoxPreview, f.ScrollBoxMask}) {
        EXPECT_EQ(box->frameShadow(), QFrame::Sunken);
        EXPECT_NE(box->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    }
    // No picture at start; the views still have their designed sizes.
    EXPECT_TRUE(f.ImagePreview->Picture().isNull());
    EXPECT_TRUE(f.ImageMask->Picture().isNull());
    EXPECT_EQ(f.ImagePreview->geometry(), QRect(0, 0, 297, 241));
    EXPECT_EQ(f.ImageMask->geometry(), QRect(0, 0, 273, 233));

    // Both file dialogs are owned by the form.
    EXPECT_EQ(f.OpenDialogInputFile->parent(), &f);
    EXPECT_EQ(f.SaveDialogOutputFile->parent(), &f);
}

TEST(MainWindow, ConstructorDisablesConvertSaveAndUseMaskInThatOrder) {
    TGuiSession session;
    // Object names of the described widgets; the recorder counts only these, so changes in Qt's
    // inner parts are ignored.
    QStringList described;
    for (const QWidget* w : DescribedWidgets(session.Form()))
        described << w->objectName();
    // Records which of the described controls change their enabled state while a window is built.
    class TRecorder : public QObject {
    public:
        explicit TRecorder(QStringList names) : names_(std::move(names)) {}
        // As an application-wide filter it sees events for every object; it only records and
        // returns false, so each event still reaches its target.
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::EnabledChange && names_.contains(watched->objectName()))
                Changed << watched->objectName();
            return false;
        }
        QStringList Changed;

    private:
        QStringList names_;
    } recorder(described);
    // The filter is active only while the second window is constructed; the session's form was
    // built before, so its changes are not counted.
    qApp->installEventFilter(&recorder);
    const TFormMain second;
    qApp->removeEventFilter(&recorder);
    // The list follows the order of the EnabledChange events, so this checks which controls change
    // and the sequence; a control changed twice would appear twice.
    EXPECT_EQ(recorder.Changed, QStringList({"BitBtnConvert", "BitBtnSave", "CheckBoxUseMask"}));
}

TEST(LabeledEdits, LabelsArePlacedByTheRuleFocusTheirEditAndGreyWithIt) {
    TGuiSession session;
    TFormMain& f = session.Form();
    session.Show();
    struct Case {
        TLabeledEdit* edit;
        const char* caption;
        TLabeledEdit::TLabelPosition position;
        int spacing;
        Qt::Key accelerator;
    };
    // The image and mask labels sit left of their edits, 3 and 6 pixels away; the pixels label
    // sits above its edit, 3 pixels away.
    const Case cases[] = {
        {f.LabeledEditInputImage, "Input &Image:", TLabeledEdit::lpLeft, 3, Qt::Key_I},
        {f.LabeledEditInputMask, "Input &Mask:", TLabeledEdit::lpLeft, 6, Qt::Key_M},
        {f.LabeledEditPixelsPerLine, "Max &pixels per line:", TLabeledEdit::lpAbove, 3, Qt::Key_P},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const QLabel* label = c.edit->EditLabel();
        EXPECT_EQ(label->text(), c.caption);
        EXPECT_EQ(label->buddy(), c.edit);
        EXPECT_EQ(label->parentWidget(), &f);
        // The label is exactly as large as its caption needs.
        EXPECT_EQ(label->size(), label->sizeHint()) << "sized to its caption";
        const QRect e = c.edit->geometry();
        const QRect l = label->geometry();
        // Left of the edit, the label's right edge ends spacing pixels before the edit and it is
        // centred vertically; an edit at y 8 with height 21 and a label of height 13 gives a top
        // of 8 + (21 - 13) / 2 = 12.
        if (c.position == TLabeledEdit::lpLeft) {
            EXPECT_EQ(l.left(), e.left() - l.width() - c.spacing);
            EXPECT_EQ(l.top(), e.top() + (e.height() - l.height()) / 2);
        } else {
            // Above the edit, the left edges line up and the label's bottom ends spacing pixels
            // above the edit.
            EXPECT_EQ(l.left(), e.left());
            EXPECT_EQ(l.top(), e.top() - l.height() - c.spacing);
        }

        // The focus is first put elsewhere, so reaching the edit shows the accelerator worked.
        f.ButtonBrowseInputFile->setFocus();
        // Alt with the label's marked letter moves the focus to the label's buddy edit.
        QTest::keyClick(&f, c.accelerator, Qt::AltModifier);
        EXPECT_EQ(f.focusWidget(), c.edit);

        // The label follows its edit's enabled state both ways.
        c.edit->setEnabled(false);
        EXPECT_FALSE(label->isEnabled());
        c.edit->setEnabled(true);
        EXPECT_TRUE(label->isEnabled());
    }
}

TEST(LabeledEdits, DrawnInAFontOfTheDesignedMetricsAndShrunkOnlyWhileTooWide) {
    TGuiSession session;
    TFormMain& f = session.Form();
    // QFontInfo reports the family actually drawn, which can differ from the one requested.
    EXPECT_EQ(QFontInfo(f.font()).family(), "Liberation Sans");
    const QFont designed = f.font();
    // A label shrunk for a wide font grows back when the font fits again.
    for (const QFont& font : {designed, QFont("DejaVu Sans", 11), designed}) {
        f.setFont(font);
        // Only the middle font of the three counts as wide.
        const bool wide = font != designed;
        // A label's point size is below the window font's exactly while the wide font is set.
        for (const TLabeledEdit* edit : {f.LabeledEditPixelsPerLine, f.LabeledEditInputImage, f.LabeledEditInputMask})
            EXPECT_EQ(edit->EditLabel()->font().pointSizeF() < font.pointSizeF(), wide)
                << font.family().toStdString() << ' ' << edit->EditLabel()->text().toStdString();
    }
}

TEST(WindowFont, NoticeOnlyWhenNeitherTheDesignedFontNorItsStandInIsDrawn) {
    TGuiSession session;
    struct Case { const char* designed; const char* standIn; bool notice; };
    const Case cases[] = {
        {kDesignedFontFamily, kStandInFontFamily, false}, // drawn in the stand-in
        {"Liberation Sans", "Vellomar Absent Stand-in", false}, // the designed font itself
        {"liberation sans", "Vellomar Absent Stand-in", false}, // families compare without case
        {"Vellomar Absent Font", "Vellomar Absent Stand-in", true},
    };
    for (const Case& c : cases) {
        // An empty string means no notice; the test treats any non-empty string as the notice.
        const QString notice = MissingFontNotice(c.designed, c.standIn);
        EXPECT_EQ(!notice.isEmpty(), c.notice) << c.designed << ": " << notice.toStdString();
        if (c.notice) {
            // Which font is missing, what is drawn instead, and the package that brings it.
            EXPECT_TRUE(notice.contains(c.standIn));
            EXPECT_TRUE(notice.contains(QFontInfo(QFont(c.designed)).family()));
            EXPECT_TRUE(notice.contains("fonts-liberation2"));
            // The notice must be a single line.
            EXPECT_FALSE(notice.contains('\n'));
        }
    }
}

TEST(LabeledEdits, EveryLabelFitsInsideTheWindowBesideItsNeighboursWhateverTheFont) {
    struct Case {
        const char* family; // empty: the window's own font
        int pointSize;
    };
    // The window's own font first, then fonts and sizes that widen the captions.
    const Case cases[] = {{"", 8}, {"DejaVu Sans", 8}, {"DejaVu Sans", 11}, {"Liberation Sans", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + ' ' + std::to_string(c.pointSize));
        // A fresh session per font, so the layout from an earlier font does not carry over.
        TGuiSession session;
        TFormMain& f = session.Form();
        // An empty family string keeps the window's own font.
        if (*c.family != '\0')
            f.setFont(QFont(c.family, c.pointSize));
        session.Show();
        for (const TLabeledEdit* edit : {f.LabeledEditPixelsPerLine, f.LabeledEditInputImage, f.LabeledEditInputMask}) {
            const QLabel* label = edit->EditLabel();
            const QRect bounds = label->geometry();
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_TRUE(f.rect().contains(bounds)) << "outside the window";
            // The labels are direct children of the form, so only direct children are compared; a
            // label overlapping any sibling fails.
            for (const QWidget* other : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other != label) {
                    EXPECT_FALSE(other->geometry().intersects(bounds)) << "over " << other->objectName().toStdString();
                }
            }
            // The '&' that marks the accelerator is not drawn, so it is taken out before
            // measuring.
            const QString shown = QString(label->text()).remove(u'&');
            // At least as wide and tall as its text in its own font, so shrinking has not cut the
            // caption.
            EXPECT_GE(bounds.width(), label->fontMetrics().horizontalAdvance(shown)) << "cut";
            EXPECT_GE(bounds.height(), label->fontMetrics().height()) << "cut";
        }
    }
}

TEST(MainWindow, AnchoredControlsFollowTheWindowsSize) {
    TGuiSession session;
    TFormMain& f = session.Form();
    session.Show();
    const int dx = 50;
    const int dy = 30;
    // setFixedSize replaces the fixed designed size with one 50 wider and 30 taller.
    f.setFixedSize(392 + dx, 375 + dy);
    struct Case { QWidget* control; QRect bounds; };
    // The page control grows both ways, the Browse buttons move right and the name edits widen by
    // dx; the bottom buttons, the Output group, the pixels edit and the up-down keep their
    // designed places. The page control thus becomes 281 + 50 = 331 wide.
    const Case cases[] = {
        {f.PageControlOutput, {104, 72, 281 + dx, 265 + dy}},
        {f.ButtonBrowseInputFile, {304 + dx, 8, 81, 25}},
        {f.ButtonBrowseInputMask, {304 + dx, 40, 81, 25}},
        {f.LabeledEditInputImage, {72, 8, 225 + dx, 21}},
        {f.LabeledEditInputMask, {72, 40, 225 + dx, 21}},
        {f.BitBtnConvert, {8, 344, 89, 25}},
        {f.BitBtnAbout, {296, 344, 89, 25}},
        {f.RadioGroupOutput, {8, 168, 89, 89}},
        {f.LabeledEditPixelsPerLine, {8, 280, 57, 21}},
        {f.UpDownPixelsPerLine, {65, 280, 10, 21}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.control->geometry(), c.bounds) << c.control->objectName().toStdString();
    // The image label still ends 3 pixels before x 72, so widening its edit left the label in
    // place.
    EXPECT_EQ(f.LabeledEditInputImage->EditLabel()->x() + f.LabeledEditInputImage->EditLabel()->width() + 3, 72);
}

// One editing step on a name edit, as the user makes it.
struct TEditStep {
    // Typed with keyClicks after the edit takes the focus.
    const char* typed;  // typed at the end of the text
    int backspaces = 0; // then this many backspaces
};

TEST(EnablingRules, ANameEnablesItsControlOnTheRawText) {
    struct Case {
        const char* name;
        std::vector<TEditStep> steps;
        bool enabled;
    };
    // Any non-empty text enables, even spaces or a path that does not exist; text typed and then
    // deleted back to empty disables, like typing nothing.
    const Case cases[] = {
        {"one character", {{"a"}}, true},
        {"one character typed and deleted", {{"a", 1}}, false},
        {"only spaces", {{"   "}}, true},
        {"a file that does not exist", {{"/no/such/folder/picture.bmp"}}, true},
        {"a longer name cut back to one character", {{"ab", 1}}, true},
        {"nothing typed", {}, false},
    };
    struct Edit {
        const char* name;
        // Accessors rather than pointers, because the form exists only inside each case's session.
        std::function<TLabeledEdit*(TFormMain&)> edit;
        std::function<QWidget*(TFormMain&)> enables;
        std::function<QWidget*(TFormMain&)> other;
    };
    const Edit edits[] = {
        {"image name -> Convert", [](TFormMain& f) { return f.LabeledEditInputImage; },
         [](TFormMain& f) { return f.BitBtnConvert; }, [](TFormMain& f) { return f.CheckBoxUseMask; }},
        {"mask name -> Use Mask", [](TFormMain& f) { return f.LabeledEditInputMask; },
         [](TFormMain& f) { return f.CheckBoxUseMask; }, [](TFormMain& f) { return f.BitBtnConvert; }},
    };
    // Every case runs for each edit in a fresh session, so no state carries between cases.
    for (const Edit& e : edits) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(e.name) + ": " + c.name);
            TGuiSession session;
            TFormMain& f = session.Form();
            session.Show();
            TLabeledEdit* edit = e.edit(f);
            // The key events below go to the widget that has the focus.
            edit->setFocus();
            for (const TEditStep& step : c.steps) {
                QTest::keyClicks(edit, step.typed);
                for (int i = 0; i < step.backspaces; ++i)
                    QTest::keyClick(edit, Qt::Key_Backspace);
            }
            // "ab" with one backspace leaves "a", which enables.
            EXPECT_EQ(e.enables(f)->isEnabled(), c.enabled);
            // The other edit stays empty, so its control must stay disabled.
            EXPECT_FALSE(e.other(f)->isEnabled()) << "each name enables only its own control";
            EXPECT_FALSE(f.BitBtnSave->isEnabled()) << "no name changes Save";
        }
    }
}

TEST(EnablingRules, UseMaskKeepsItsTickWhileGreyed) {
    TGuiSession session;
    TFormMain& f = session.Form();
    session.Show();
    f.LabeledEditInputMask->setFocus();
    // One character enables Use Mask.
    QTest::keyClicks(f.LabeledEditInputMask, "m");
    ASSERT_TRUE(f.CheckBoxUseMask->isEnabled());
    EXPECT_FALSE(f.CheckBoxUseMask->isChecked()) << "a name does not tick it";
    // A mouse click ticks it, as the user would.
    QTest::mouseClick(f.CheckBoxUseMask, Qt::LeftButton);
    ASSERT_TRUE(f.CheckBoxUseMask->isChecked());

    // Emptying the name disables the check box but keeps its tick.
    QTest::keyClick(f.LabeledEditInputMask, Qt::Key_Backspace);
    EXPECT_FALSE(f.CheckBoxUseMask->isEnabled());
    EXPECT_TRUE(f.CheckBoxUseMask->isChecked());

    // A new character enables it again with the tick intact.
    QTest::keyClicks(f.LabeledEditInputMask, "n");
    EXPECT_TRUE(f.CheckBoxUseMask->isEnabled());
    EXPECT_TRUE(f.CheckBoxUseMask->isChecked());
}

// Returns the focused control's name before and after each press of Tab, or Shift+Tab when forward
// is false, so steps presses give steps + 1 names. Each press goes to whatever has the focus at
// the time.
std::vector<QString> TabThrough(TFormMain& f, bool forward, int steps) {
    std::vector<QString> visited{ControlName(f.focusWidget())};
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(f.focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
        visited.push_back(ControlName(f.focusWidget()));
    }
    return visited;
}

TEST(TabOrder, RunsAsDescribedSkippingWhatCannotTakeTheFocus) {
    struct Case {
        const char* name;
        std::function<void(TFormMain&)> prepare;
        std::vector<QString> order; // from the first control round to it again
    };
    // At start, disabled Convert, Save and Use Mask are skipped, and of each radio group only its
    // checked item is a stop.
    const Case cases[] = {
        {"at start, on the Mask tab",
         [](TFormMain&) {},
         {"ButtonBrowseInputFile", "BitBtnQuit", "PageControlOutput", "ButtonBrowseInputMask", "RadioButtonRGB",
          "RadioButtonPlainText", "LabeledEditPixelsPerLine", "LabeledEditInputImage", "LabeledEditInputMask",
          "CheckBoxUppercase", "BitBtnAbout", "ButtonBrowseInputFile"}},
        {"all enabled, on the Output tab, other items checked",
         [](TFormMain& f) {
             // Setting the names enables Convert and Use Mask through the enabling rules; Save has
             // no name and is enabled directly.
             f.LabeledEditInputImage->setText("a.bmp");
             f.LabeledEditInputMask->setText("m.bmp");
             f.BitBtnSave->setEnabled(true);
             // Checking another item makes that item the group's stop instead of the first.
             f.RadioGroupColors->Items()[1]->setChecked(true);
             f.RadioGroupOutput->Items()[2]->setChecked(true);
             // The memo is a stop only when its page is shown.
             f.PageControlOutput->setCurrentWidget(f.TabSheetOutput);
         },
         {"ButtonBrowseInputFile", "BitBtnConvert", "BitBtnQuit", "PageControlOutput", "MemoOutput",
          "ButtonBrowseInputMask", "CheckBoxUseMask", "RadioButtonGrayscale", "RadioButtonVRMLBox",
          "LabeledEditPixelsPerLine", "LabeledEditInputImage", "LabeledEditInputMask", "CheckBoxUppercase",
          "BitBtnSave", "BitBtnAbout", "ButtonBrowseInputFile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGuiSession session;
        TFormMain& f = session.Form();
        session.Show();
        c.prepare(f);
        // Every route starts and ends on the image Browse button.
        f.ButtonBrowseInputFile->setFocus();
        // The list names the start twice, once at each end, so 12 names mean 11 presses.
        const int steps = static_cast<int>(c.order.size()) - 1;
        EXPECT_EQ(TabThrough(f, true, steps), c.order);
        // After the forward run the focus is back on Browse, so the backward run starts there and
        // must visit the same stops in reverse.
        const std::vector<QString> backwards(c.order.rbegin(), c.order.rend());
        EXPECT_EQ(TabThrough(f, false, steps), backwards);
    }
}

// Names the push buttons as they are pressed.
class TPressRecorder {
public:
    // Connects every push button under the form and records names in the order the clicked signals
    // arrive. The button is the connection's context, so the connection goes with it; check boxes
    // and tool buttons are not recorded.
    explicit TPressRecorder(TFormMain& f) {
        for (QPushButton* b : f.findChildren<QPushButton*>())
            QObject::connect(b, &QPushButton::clicked, b, [this, b] { Pressed << b->objectName(); });
    }
    QStringList Pressed;
};

TEST(Keyboard, EnterAndEscPressTheRightButtonInEachFocusSituation) {
    using Focus = std::function<QWidget*(TFormMain&)>;
    const Focus imageBrowse = [](TFormMain& f) { return f.ButtonBrowseInputFile; };
    const Focus maskBrowse = [](TFormMain& f) { return f.ButtonBrowseInputMask; };
    const Focus convert = [](TFormMain& f) { return f.BitBtnConvert; };
    const Focus quit = [](TFormMain& f) { return f.BitBtnQuit; };
    const Focus about = [](TFormMain& f) { return f.BitBtnAbout; };
    const Focus maskEdit = [](TFormMain& f) { return f.LabeledEditInputMask; };
    const Focus pixelsEdit = [](TFormMain& f) { return f.LabeledEditPixelsPerLine; };
    const Focus checkBox = [](TFormMain& f) { return f.CheckBoxUppercase; };
    const Focus radio = [](TFormMain& f) { return f.RadioGroupOutput->Items()[0]; };
    const Focus pages = [](TFormMain& f) { return f.PageControlOutput; };
    // At start the Mask page is current, so the Output page is shown first to let the memo take
    // the focus.
    const Focus memo = [](TFormMain& f) {
        f.PageControlOutput->setCurrentWidget(f.TabSheetOutput);
        return f.MemoOutput;
    };
    constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
    struct Case {
        const char* name;
        Focus focus;
        bool convertEnabled;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* pressed; // "" for none
    };
    // Enter presses a focused push button and otherwise the default Convert if it is enabled; the
    // memo takes Enter as a new line. Shift, Ctrl and Alt stop Enter and Esc, but the keypad flag
    // does not. Esc presses Quit except in the memo.
    const Case cases[] = {
        {"Enter on image Browse, Convert disabled", imageBrowse, false, Qt::Key_Return, none, "ButtonBrowseInputFile"},
        {"Enter on image Browse, Convert enabled", imageBrowse, true, Qt::Key_Return, none, "ButtonBrowseInputFile"},
        {"Enter on mask Browse", maskBrowse, true, Qt::Key_Return, none, "ButtonBrowseInputMask"},
        {"Enter on About", about, true, Qt::Key_Return, none, "BitBtnAbout"},
        {"Enter on Quit", quit, true, Qt::Key_Return, none, "BitBtnQuit"},
        {"Enter on Convert", convert, true, Qt::Key_Return, none, "BitBtnConvert"},
        {"Enter in an edit", maskEdit, true, Qt::Key_Return, none, "BitBtnConvert"},
        {"Enter in an edit, Convert disabled", maskEdit, false, Qt::Key_Return, none, ""},
        {"keypad Enter in an edit", pixelsEdit, true, Qt::Key_Enter, Qt::KeypadModifier, "BitBtnConvert"},
        {"Enter on a check box", checkBox, true, Qt::Key_Return, none, "BitBtnConvert"},
        {"Enter on a radio item", radio, true, Qt::Key_Return, none, "BitBtnConvert"},
        {"Enter on the page control", pages, true, Qt::Key_Return, none, "BitBtnConvert"},
        {"Enter in the memo", memo, true, Qt::Key_Return, none, ""},
        {"Shift+Enter in an edit", maskEdit, true, Qt::Key_Return, Qt::ShiftModifier, ""},
        {"Ctrl+Enter on About", about, true, Qt::Key_Return, Qt::ControlModifier, ""},
        {"Alt+Enter on image Browse", imageBrowse, true, Qt::Key_Return, Qt::AltModifier, ""},
        {"Esc in an edit", maskEdit, true, Qt::Key_Escape, none, "BitBtnQuit"},
        {"Esc on a button, Convert disabled", imageBrowse, false, Qt::Key_Escape, none, "BitBtnQuit"},
        {"Esc on a check box", checkBox, true, Qt::Key_Escape, none, "BitBtnQuit"},
        {"Esc on a radio item", radio, true, Qt::Key_Escape, none, "BitBtnQuit"},
        {"Esc on the page control", pages, true, Qt::Key_Escape, none, "BitBtnQuit"},
        {"Esc in the memo", memo, true, Qt::Key_Escape, none, ""},
        {"Shift+Esc in an edit", maskEdit, true, Qt::Key_Escape, Qt::ShiftModifier, ""},
        {"Ctrl+Esc on About", about, true, Qt::Key_Escape, Qt::ControlModifier, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGuiSession session;
        TFormMain& f = session.Form();
        session.Show();
        // A name in the image edit enables Convert.
        if (c.convertEnabled)
            f.LabeledEditInputImage->setText("picture.bmp");
        QWidget* target = c.focus(f);
        target->setFocus();
        // Compared through ControlName, so a radio item or tab widget counts as focused even when
        // an inner part holds the focus.
        ASSERT_EQ(ControlName(f.focusWidget()), target->objectName());
        const QString memoBefore = f.MemoOutput->toPlainText();
        const std::string pressed = c.pressed;
        // Only rows that expect a Browse press prepare the scripted desktop's Cancel, for the file
        // dialog that Browse brings up.
        if (pressed.rfind("ButtonBrowse", 0) == 0)
            session.Desktop().Cancel();
        // Made after the setup, so nothing done in preparing the row is recorded.
        TPressRecorder recorder(f);

        // Sent to the focused widget, as a key from the user would be.
        QTest::keyClick(f.focusWidget(), c.key, c.modifiers);

        // Exactly the expected button or none; two presses from one key would fail here.
        EXPECT_EQ(recorder.Pressed, pressed.empty() ? QStringList() : QStringList{c.pressed});
        // Quit hides the window; every other row leaves it visible.
        EXPECT_EQ(f.isVisible(), pressed != "BitBtnQuit");
        if (target == f.MemoOutput && c.key != Qt::Key_Escape) {
            EXPECT_EQ(f.MemoOutput->toPlainText(), memoBefore + "\n") << "Enter starts a new line in the memo";
        } else if (pressed != "BitBtnConvert") { // Convert replaces the memo's text
            EXPECT_EQ(f.MemoOutput->toPlainText(), memoBefore);
        }
    }
}

TEST(Keyboard, AltAcceleratorsPressSelectToggleOrFocus) {
    struct Case {
        const char* name;
        Qt::Key key;
        std::function<void(TFormMain&, test::TScriptedDesktop&)> prepare;
        // Polled until it holds, then checked again after a pause.
        std::function<bool(TFormMain&, const QStringList& pressed)> done;
    };
    const auto nothing = [](TFormMain&, test::TScriptedDesktop&) {};
    // Each row prepares the form, presses Alt with one letter, and states what must have happened.
    const Case cases[] = {
        {"B presses image Browse", Qt::Key_B, [](TFormMain&, test::TScriptedDesktop& d) { d.Cancel(); },
         [](TFormMain&, const QStringList& p) { return p == QStringList{"ButtonBrowseInputFile"}; }},
        {"C presses Convert", Qt::Key_C, [](TFormMain& f, test::TScriptedDesktop&) { f.LabeledEditInputImage->setText("a.bmp"); },
         [](TFormMain&, const QStringList& p) { return p == QStringList{"BitBtnConvert"}; }},
        {"A presses About", Qt::Key_A, nothing,
         [](TFormMain&, const QStringList& p) { return p == QStringList{"BitBtnAbout"}; }},
        {"Q presses Quit", Qt::Key_Q, nothing,
         [](TFormMain& f, const QStringList& p) { return p == QStringList{"BitBtnQuit"} && !f.isVisible(); }},
        {"G selects Grayscale", Qt::Key_G, nothing, [](TFormMain& f, const QStringList&) { return f.RadioGroupColors->ItemIndex() == 1; }},
        {"V selects VRML box", Qt::Key_V, nothing, [](TFormMain& f, const QStringList&) { return f.RadioGroupOutput->ItemIndex() == 2; }},
        {"T selects Plain Text", Qt::Key_T, [](TFormMain& f, test::TScriptedDesktop&) { f.RadioGroupOutput->Items()[1]->setChecked(true); },
         [](TFormMain& f, const QStringList&) { return f.RadioGroupOutput->ItemIndex() == 0; }},
        // The three letters marked twice act on one control each: the first one enabled of
        // Save then C Source, Use Mask then Uppercase, mask Browse then RGB.
        {"S, with Save greyed, selects C Source", Qt::Key_S, nothing,
         [](TFormMain& f, const QStringList& p) { return f.RadioGroupOutput->ItemIndex() == 1 && p.isEmpty(); }},
        {"S, with Save enabled, presses Save only", Qt::Key_S,
         [](TFormMain& f, test::TScriptedDesktop& d) {
             // Save has no name edit, so it is enabled directly.
             f.BitBtnSave->setEnabled(true);
             d.Cancel();
         },
         [](TFormMain& f, const QStringList& p) { return p == QStringList{"BitBtnSave"} && f.RadioGroupOutput->ItemIndex() == 0; }},
        {"U, with Use Mask greyed, toggles Uppercase", Qt::Key_U, nothing,
         [](TFormMain& f, const QStringList&) { return f.CheckBoxUppercase->isChecked() && !f.CheckBoxUseMask->isChecked(); }},
        {"U, with Use Mask enabled, toggles Use Mask only", Qt::Key_U,
         [](TFormMain& f, test::TScriptedDesktop&) { f.LabeledEditInputMask->setText("m.bmp"); },
         [](TFormMain& f, const QStringList&) { return f.CheckBoxUseMask->isChecked() && !f.CheckBoxUppercase->isChecked(); }},
        {"U, with Uppercase greyed, toggles Use Mask", Qt::Key_U,
         [](TFormMain& f, test::TScriptedDesktop&) {
             f.LabeledEditInputMask->setText("m.bmp");
             // With Uppercase greyed, the letter U falls to Use Mask.
             f.CheckBoxUppercase->setEnabled(false);
         },
         [](TFormMain& f, const QStringList&) { return f.CheckBoxUseMask->isChecked(); }},
        {"U twice toggles Use Mask on and off again", Qt::Key_U,
         [](TFormMain& f, test::TScriptedDesktop&) { f.LabeledEditInputMask->setText("m.bmp"); }, nullptr},
        {"R presses mask Browse, never RGB", Qt::Key_R,
         [](TFormMain& f, test::TScriptedDesktop& d) {
             // Grayscale is checked first, so a move to RGB would show.
             f.RadioGroupColors->Items()[1]->setChecked(true);
             d.Cancel();
         },
         [](TFormMain& f, const QStringList& p) { return p == QStringList{"ButtonBrowseInputMask"} && f.RadioGroupColors->ItemIndex() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGuiSession session;
        TFormMain& f = session.Form();
        session.Show();
        // Run before the recorder is made, so presses during setup are not counted.
        c.prepare(f, session.Desktop());
        TPressRecorder recorder(f);
        QTest::keyClick(&f, c.key, Qt::AltModifier);
        if (!c.done) { // pressed twice
            // qWaitFor processes events for up to 2000 ms, since a shortcut presses its control
            // only after a short visible press.
            EXPECT_TRUE(QTest::qWaitFor([&] { return f.CheckBoxUseMask->isChecked(); }, 2000));
            QTest::keyClick(&f, c.key, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !f.CheckBoxUseMask->isChecked(); }, 2000));
            EXPECT_FALSE(f.CheckBoxUppercase->isChecked());
            continue;
        }
        // A shortcut presses its button after a short visible press.
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.done(f, recorder.Pressed); }, 2000)) << recorder.Pressed.join(',').toStdString();
        // A second look after 200 ms catches a delayed action on another control with the same
        // letter.
        QTest::qWait(200); // and nothing else acts afterwards
        EXPECT_TRUE(c.done(f, recorder.Pressed)) << recorder.Pressed.join(',').toStdString();
    }
}

TEST(UpDown, StepsOneAtATimeBetweenItsEndsFromTheEditsNumber) {
    enum Action { ClickUp, ClickDown, KeyUp, KeyDown };
    struct Case {
        const char* start;
        Action action;
        int times;
        const char* text;
        int position;
    };
    // Steps start from the number in the edit, taken as 1 or 100 when beyond the ends, and stop at
    // the ends: "2" with five steps down reaches 1 at the first and stays. With no number, the
    // step starts from the up-down's position 32.
    const Case cases[] = {
        {"32", KeyUp, 1, "33", 33},
        {"32", KeyDown, 1, "31", 31},
        {"32", ClickUp, 2, "34", 34},
        {"32", ClickDown, 1, "31", 31},
        {"99", ClickUp, 3, "100", 100},
        {"2", KeyDown, 5, "1", 1},
        {"50", KeyUp, 1, "51", 51},     // from a typed number
        {"500", ClickUp, 1, "100", 100}, // a typed number beyond the ends is taken as the end
        {"0", ClickDown, 1, "1", 1},
        {"abc", ClickUp, 1, "33", 33}, // no number typed: from where the up-down stood
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " x" + std::to_string(c.times));
        TGuiSession session;
        TFormMain& f = session.Form();
        session.Show();
        TLabeledEdit* edit = f.LabeledEditPixelsPerLine;
        edit->setFocus();
        edit->setText(c.start);
        // The up-down's arrow buttons are found by their object names.
        auto* up = f.UpDownPixelsPerLine->findChild<QToolButton*>("UpDownUp");
        auto* down = f.UpDownPixelsPerLine->findChild<QToolButton*>("UpDownDown");
        ASSERT_NE(up, nullptr);
        ASSERT_NE(down, nullptr);
        for (int i = 0; i < c.times; ++i) {
            switch (c.action) {
            case ClickUp: QTest::mouseClick(up, Qt::LeftButton); break;
            case ClickDown: QTest::mouseClick(down, Qt::LeftButton); break;
            // The arrow keys in the edit step the up-down as the buttons do.
            case KeyUp: QTest::keyClick(edit, Qt::Key_Up); break;
            case KeyDown: QTest::keyClick(edit, Qt::Key_Down); break;
            }
        }
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(f.UpDownPixelsPerLine->Position(), c.position);
        EXPECT_EQ(f.focusWidget(), edit) << "stepping leaves the focus in the edit";
    }
}

TEST(UpDown, TheEditAcceptsAnyTypedText) {
    TGuiSession session;
    TFormMain& f = session.Form();
    session.Show();
    for (const char* typed : {"0", "500", "letters", "-5", " 12x", ""}) {
        f.LabeledEditPixelsPerLine->setFocus();
        // Selecting everything and deleting clears the previous text, so each entry is typed into
        // an empty edit.
        f.LabeledEditPixelsPerLine->selectAll();
        QTest::keyClick(f.LabeledEditPixelsPerLine, Qt::Key_Delete);
        QTest::keyClicks(f.LabeledEditPixelsPerLine, typed);
        // The edit keeps what was typed verbatim, letters, signs and empty text included.
        EXPECT_EQ(f.LabeledEditPixelsPerLine->text(), typed);
        // Typing alone, even a number such as "0" or "500", leaves the position at 32.
        EXPECT_EQ(f.UpDownPixelsPerLine->Position(), 32) << "typing does not move the up-down";
    }
}

TEST(ImageViews, ShowTheirOwnCopyOfAPictureAtItsNaturalSize) {
    // A 3 by 2 picture of six distinct colours, so each pixel's place is checked.
    const TRasterImage picture = test::MakeImage({{test::kRed, test::kGreen, test::kBlue}, {test::kWhite, test::kBlack, test::kGrey128}});
    const QImage image = ToQImage(picture);
    ASSERT_EQ(image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // PixelColor takes the column first, then the row.
            const TRGB c = picture.PixelColor(x, y);
            EXPECT_EQ(image.pixelColor(x, y), QColor(c.Red, c.Green, c.Blue)) << x << "," << y;
        }
    // An empty raster image gives a null QImage.
    EXPECT_TRUE(ToQImage(TRasterImage()).isNull());

    TGuiSession session;
    TFormMain& f = session.Form();
    session.Show();
    // 600 by 500, larger than either view's designed size.
    TRasterImage large = test::MakeFilled(600, 500, test::kBlue);
    f.ImagePreview->SetPicture(large);
    f.ImageMask->SetPicture(large);
    // Changing the source after SetPicture must not reach the view.
    large.SetPixelColor(0, 0, test::kRed);
    EXPECT_EQ(f.ImagePreview->Picture().pixelColor(0, 0), QColor(0, 0, 255)) << "the view keeps a copy";
    // The Image view grows to the picture while the Mask view keeps its designed 273 by 233.
    EXPECT_EQ(f.ImagePreview->size(), QSize(600, 500)) << "the Image tab takes the picture's size";
    EXPECT_EQ(f.ImageMask->size(), QSize(273, 233)) << "the Mask tab keeps its size";

    f.PageControlOutput->setCurrentWidget(f.TabSheetPreview);
    // The short wait lets the scroll area lay out the shown page, so its scroll bar range is
    // current.
    QTest::qWait(10);
    EXPECT_GT(f.ScrollBoxPreview->horizontalScrollBar()->maximum(), 0) << "a large picture scrolls";
    // The rendered Mask view shows the picture at its top-left pixel, although the view kept its
    // own size.
    EXPECT_EQ(f.ImageMask->grab().toImage().pixelColor(0, 0), QColor(0, 0, 255));

    // Setting an empty raster clears the view's picture.
    f.ImagePreview->SetPicture(TRasterImage());
    EXPECT_TRUE(f.ImagePreview->Picture().isNull());
}

} // namespace
} // namespace vellomar
