/*
 * Builds the main window from its generated form description and implements IMainView over its
 * controls. The constructor runs its steps in a fixed order: take the generated control pointers,
 * create the file dialogs, fix the frame, set up the keys, anchors and drop handling, bind the
 * handlers, then set the enabled states. Each handler is run through Application->Dispatch and
 * hands over to the command functions. Those commands call back through the IMainView methods to
 * show pictures, fill the output text and save it.
 */
#include "FormMain.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>

#include "Application.h"
#include "FileDrop.h"
#include "FileNameBytes.h"
#include "MemoOutputLines.h"
#include "OutputFile.h"
#include "ui_FormMain.h"
#include "vellomar/OutputStyles.h"

namespace vellomar {

TFormMain* FormMain = nullptr;

namespace {

// The hourglass and a hidden view while the encoder runs, so the view is not redrawn per line.
// Both come back however the encoder ends: the view first, then the cursor that was set before.
class TBusyView {
public:
    explicit TBusyView(QWidget& view) : view_(view) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        view_.setVisible(false);
    }
    ~TBusyView() {
        view_.setVisible(true);
        QGuiApplication::restoreOverrideCursor();
    }
    TBusyView(const TBusyView&) = delete;
    TBusyView& operator=(const TBusyView&) = delete;

private:
    QWidget& view_;
};

} // namespace

TFormMain::TFormMain(QWidget* Owner) : TForm(Owner) {
    // The generated form object is local: only the widgets it creates survive, as children of this
    // window, and TakeControls copies their pointers out.
    Ui::TFormMain form;
    form.setupUi(this);
    TakeControls(form);
    CreateDialogs();
    SetFrame();
    // SetKeys must follow SetFrame, because FinishBuilding records the current size as the
    // designed size, which SetFrame has just fixed.
    SetKeys();
    BindHandlers();
    EnableAtStart(*this);
}

void TFormMain::TakeControls(const Ui::TFormMain& form) {
    ButtonBrowseInputFile = form.ButtonBrowseInputFile;
    BitBtnConvert = form.BitBtnConvert;
    BitBtnQuit = form.BitBtnQuit;
    PageControlOutput = form.PageControlOutput;
    TabSheetOutput = form.TabSheetOutput;
    MemoOutput = form.MemoOutput;
    TabSheetPreview = form.TabSheetPreview;
    ScrollBoxPreview = form.ScrollBoxPreview;
    ImagePreview = form.ImagePreview;
    ButtonBrowseInputMask = form.ButtonBrowseInputMask;
    CheckBoxUseMask = form.CheckBoxUseMask;
    RadioGroupColors = form.RadioGroupColors;
    RadioGroupOutput = form.RadioGroupOutput;
    LabeledEditPixelsPerLine = form.LabeledEditPixelsPerLine;
    UpDownPixelsPerLine = form.UpDownPixelsPerLine;
    LabeledEditInputImage = form.LabeledEditInputImage;
    LabeledEditInputMask = form.LabeledEditInputMask;
    CheckBoxUppercase = form.CheckBoxUppercase;
    BitBtnSave = form.BitBtnSave;
    BitBtnAbout = form.BitBtnAbout;
    TabSheetMask = form.TabSheetMask;
    ScrollBoxMask = form.ScrollBoxMask;
    ImageMask = form.ImageMask;

    // The memo starts holding one empty line: one line break.
    MemoOutput->setPlainText(QStringLiteral("\n"));
    UpDownPixelsPerLine->setAssociate(LabeledEditPixelsPerLine);
}

void TFormMain::CreateDialogs() {
    OpenDialogInputFile = new TOpenDialog(this, Application->Desktop());
    OpenDialogInputFile->Title = QStringLiteral("Input File");
    OpenDialogInputFile->Filter =
        QStringLiteral("Image Files (*.bmp *.png *.jpg *.jpeg)|*.bmp;*.png;*.jpg;*.jpeg|All Files|*.*");
    OpenDialogInputFile->FilterIndex = 1;
    OpenDialogInputFile->DefaultExt = QStringLiteral("bmp");
    OpenDialogInputFile->Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;

    SaveDialogOutputFile = new TSaveDialog(this, Application->Desktop());
    SaveDialogOutputFile->Filter = QStringLiteral(
        "Text Files (*.txt)|*.txt|C Files (*.c)|*.c|C++ Files (*.cpp)|*.cpp|VRML Files (*.wrl)|*.wrl|All Files (*.*)|*.*");
    // FilterIndex is not set here; AskSaveFileName sets it before each showing.
    SaveDialogOutputFile->Options = ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;
}

void TFormMain::SetFrame() {
    // A fixed dialog frame: a title bar with the system menu and the close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    move(192, 109);
    QPalette buttonFace = palette();
    // The window background takes the button colour, so the whole form looks like a button face.
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);
}

void TFormMain::SetKeys() {
    SetDefaultButton(BitBtnConvert);
    SetCancelButton(BitBtnQuit);
    FinishBuilding();
    // The labels were first placed while their neighbours were still being built.
    for (TLabeledEdit* edit : {LabeledEditInputImage, LabeledEditInputMask, LabeledEditPixelsPerLine})
        edit->PlaceLabel();
    // In each list the shared key is the letter marked in the first control's caption. The first
    // control listed takes the key while it is enabled.
    ShareAccelerator({BitBtnSave, RadioGroupOutput->Items().at(osCSource)});
    ShareAccelerator({CheckBoxUseMask, CheckBoxUppercase});
    ShareAccelerator({ButtonBrowseInputMask, RadioGroupColors->Items().at(cmRGB)});
    // The drop target is a child object of this window, which deletes it.
    new TFileDropTarget(*this, *LabeledEditInputImage, *LabeledEditInputMask);
}

void TFormMain::BindHandlers() {
    // The generic lambda fits any control and signal. The handler runs through
    // Application->Dispatch, not directly in the signal, with the control passed as Sender. Signal
    // arguments such as the new text are dropped, so handlers read the controls themselves.
    const auto bind = [this](auto* control, auto signal, void (TFormMain::*handler)(QObject*)) {
        connect(control, signal, this, [this, control, handler] {
            Application->Dispatch([this, control, handler] { (this->*handler)(control); });
        });
    };
    bind(BitBtnQuit, &QPushButton::clicked, &TFormMain::BitBtnQuitClick);
    bind(ButtonBrowseInputFile, &QPushButton::clicked, &TFormMain::ButtonBrowseInputFileClick);
    bind(BitBtnConvert, &QPushButton::clicked, &TFormMain::BitBtnConvertClick);
    bind(ButtonBrowseInputMask, &QPushButton::clicked, &TFormMain::ButtonBrowseInputMaskClick);
    bind(LabeledEditInputImage, &QLineEdit::textChanged, &TFormMain::LabeledEditInputImageChange);
    bind(LabeledEditInputMask, &QLineEdit::textChanged, &TFormMain::LabeledEditInputMaskChange);
    bind(BitBtnSave, &QPushButton::clicked, &TFormMain::BitBtnSaveClick);
    bind(BitBtnAbout, &QPushButton::clicked, &TFormMain::BitBtnAboutClick);
}

void TFormMain::BitBtnQuitClick(QObject*) {
    close();
}

// The dialog starts from whatever the edit holds, even an empty name. On cancel the edit is
// untouched, so no change handler runs.
void TFormMain::BrowseInto(TLabeledEdit& edit) {
    OpenDialogInputFile->FileName = edit.text();
    if (OpenDialogInputFile->Execute())
        edit.setText(OpenDialogInputFile->FileName);
}

void TFormMain::ButtonBrowseInputFileClick(QObject*) {
    BrowseInto(*LabeledEditInputImage);
}

void TFormMain::ButtonBrowseInputMaskClick(QObject*) {
    BrowseInto(*LabeledEditInputMask);
}

void TFormMain::BitBtnConvertClick(QObject*) {
    // Every option is read from the controls at the moment of the click. The pixels-per-line text
    // goes to ReadPixelsPerLine as a UTF-8 std::string.
    const TConvertOptions options{
        ColorModeAtItem(RadioGroupColors->ItemIndex()),
        StyleAtItem(RadioGroupOutput->ItemIndex()),
        ReadPixelsPerLine(LabeledEditPixelsPerLine->text().toStdString()),
        CheckBoxUppercase->isChecked(),
    };
    RunConvert(LabeledEditInputImage->text(), LabeledEditInputMask->text(), CheckBoxUseMask->isChecked(), options);
}

void TFormMain::RunConvert(const QString& imageFileName, const QString& maskFileName, bool useMask,
                           const TConvertOptions& options) {
    // The names are converted to the loader's byte encoding only here, just before the command
    // takes them.
    vellomar::RunConvert(*this, {{FileNameBytes(imageFileName), FileNameBytes(maskFileName), useMask}, options});
}

void TFormMain::LabeledEditInputImageChange(QObject*) {
    // The command is told only whether a name is present, not the name itself.
    ImageNameChanged(*this, !LabeledEditInputImage->text().isEmpty());
}

void TFormMain::LabeledEditInputMaskChange(QObject*) {
    MaskNameChanged(*this, !LabeledEditInputMask->text().isEmpty());
}

void TFormMain::BitBtnSaveClick(QObject*) {
    RunSave(*this);
}

void TFormMain::BitBtnAboutClick(QObject*) {
    ShowAbout(*this);
}

int TFormMain::ShowMessage(const std::string& text, const std::string& caption, int flags) {
    return Application->ShowMessage(text, caption, flags);
}

void TFormMain::ShowPicture(const TRasterImage& picture) {
    ImagePreview->SetPicture(picture);
}

void TFormMain::ShowMask(const TRasterImage& mask) {
    ImageMask->SetPicture(mask);
}

void TFormMain::EnableConvert(bool enabled) {
    BitBtnConvert->setEnabled(enabled);
}

void TFormMain::EnableUseMask(bool enabled) {
    CheckBoxUseMask->setEnabled(enabled);
}

void TFormMain::EnableSave(bool enabled) {
    BitBtnSave->setEnabled(enabled);
}

void TFormMain::ClearOutput() {
    MemoOutput->clear();
}

void TFormMain::FillOutput(const std::function<void(TOutputLines&)>& write) {
    // busy is declared first, so it is destroyed last: the memo is shown again only after lines
    // has flushed and gone.
    const TBusyView busy(*MemoOutput);
    TMemoOutputLines lines(*MemoOutput);
    write(lines);
    // Flush is called after write returns, while the memo is still hidden, so the last lines are
    // written before it is redrawn.
    lines.Flush();
}

int TFormMain::OutputStyleItem() const {
    return RadioGroupOutput->ItemIndex();
}

bool TFormMain::AskSaveFileName(int filterIndex) {
    // The caller's index preselects the file type entry, counted from 1. A confirmed dialog may
    // write back a different index.
    SaveDialogOutputFile->FilterIndex = filterIndex;
    return SaveDialogOutputFile->Execute();
}

TSaveResult TFormMain::SaveOutput() {
    // Uses the name the save dialog last confirmed, so AskSaveFileName must have returned true
    // first.
    return WriteOutputFile(SaveDialogOutputFile->FileName, *MemoOutput->document());
}

void TFormMain::OpenSavedFile() {
    // Opens that same last confirmed name through the desktop.
    Application->Desktop().OpenDocument(this, SaveDialogOutputFile->FileName);
}

} // namespace vellomar
