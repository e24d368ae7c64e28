// Shows the window after converting the samples, as a user would see it: picture and mask named,
// Use Mask ticked, the VRML box style, Convert pressed, the Output tab open. It then runs until
// closed; scripts/screenshot.sh takes its picture.
// Usage: converted_window PICTURE MASK
#include <cstdio>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "CommandLine.h"
#include "FormMain.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: converted_window PICTURE MASK\n");
        return 2;
    }
    vellomar::RunProgram(argc, argv, [](vellomar::TFormMain& form) {
        form.CheckBoxUseMask->setChecked(true);
        form.RadioGroupOutput->Items().at(vellomar::osVRMLBox)->setChecked(true);
        form.BitBtnConvert->click();
        form.PageControlOutput->setCurrentWidget(form.TabSheetOutput);
    });
    return 0;
}
