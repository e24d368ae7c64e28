#pragma once

#include <functional>
#include <string>

#include "FileDialog.h"
#include "Form.h"
#include "Image.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
#include "UpDown.h"
#include "vellomar/MainCommands.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
namespace Ui {
class TFormMain;
}

namespace vellomar {

// The application's one window. Its controls are described in FormMain.ui; it owns them all. Its
// handlers read the controls and hand over to the commands, which act on it through IMainView.
class TFormMain : public TForm, public IMainView {
    Q_OBJECT
public:
    QPushButton* ButtonBrowseInputFile = nullptr;
    QPushButton* BitBtnConvert = nullptr;
    QPushButton* BitBtnQuit = nullptr;
    TOpenDialog* OpenDialogInputFile = nullptr;
    QTabWidget* PageControlOutput = nullptr;
    QWidget* TabSheetOutput = nullptr;
    QPlainTextEdit* MemoOutput = nullptr;
    QWidget* TabSheetPreview = nullptr;
    QScrollArea* ScrollBoxPreview = nullptr;
    TImage* ImagePreview = nullptr;
    QPushButton* ButtonBrowseInputMask = nullptr;
    QCheckBox* CheckBoxUseMask = nullptr;
    TRadioGroup* RadioGroupColors = nullptr;
    TRadioGroup* RadioGroupOutput = nullptr;
    TLabeledEdit* LabeledEditPixelsPerLine = nullptr;
    TUpDown* UpDownPixelsPerLine = nullptr;
    TLabeledEdit* LabeledEditInputImage = nullptr;
    TLabeledEdit* LabeledEditInputMask = nullptr;
    QCheckBox* CheckBoxUppercase = nullptr;
    QPushButton* BitBtnSave = nullptr;
    QPushButton* BitBtnAbout = nullptr;
    TSaveDialog* SaveDialogOutputFile = nullptr;
    QWidget* TabSheetMask = nullptr;
    QScrollArea* ScrollBoxMask = nullptr;
    TImage* ImageMask = nullptr;

    void BitBtnQuitClick(QObject* Sender);
    void ButtonBrowseInputFileClick(QObject* Sender);
    void BitBtnConvertClick(QObject* Sender);
    void ButtonBrowseInputMaskClick(QObject* Sender);
    void LabeledEditInputImageChange(QObject* Sender);
    void LabeledEditInputMaskChange(QObject* Sender);
    void BitBtnSaveClick(QObject* Sender);
    void BitBtnAboutClick(QObject* Sender);

    explicit TFormMain(QWidget* Owner = nullptr);

    // The Convert command on the given names and options instead of the controls' values.
    void RunConvert(const QString& imageFileName, const QString& maskFileName, bool useMask,
                    const TConvertOptions& options);

    // IMainView, over the controls.
    int ShowMessage(const std::string& text, const std::string& caption, int flags) override;
    void ShowPicture(const TRasterImage& picture) override;
    void ShowMask(const TRasterImage& mask) override;
    void EnableConvert(bool enabled) override;
    void EnableUseMask(bool enabled) override;
    void EnableSave(bool enabled) override;
    void ClearOutput() override;
    void FillOutput(const std::function<void(TOutputLines&)>& write) override;
    int OutputStyleItem() const override;
    bool AskSaveFileName(int filterIndex) override;
    TSaveResult SaveOutput() override;
    void OpenSavedFile() override;

private:
    // The steps of building the window from its description.
    void TakeControls(const Ui::TFormMain& form);
    void CreateDialogs();
    void SetFrame();
    void SetKeys();
    void BindHandlers();

    // Lets the user pick a picture file for the edit, starting from the name it holds.
    void BrowseInto(TLabeledEdit& edit);
};

extern TFormMain* FormMain;

} // namespace vellomar
