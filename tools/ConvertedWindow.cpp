// Shows the window after converting the samples, as a user would see it: picture and mask named,
// Use Mask ticked, the VRML box style, Convert pressed, the Output tab open. It then runs until
// closed; scripts/screenshot.sh takes its picture.
// Usage: converted_window PICTURE MASK
#include <cstdio>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "Application.h"
#include "CommandLine.h"
#include "FormMain.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: converted_window PICTURE MASK\n");
        return 2;
    }
    const QStringList names = vellomar::CommandLineNames(argc, argv);
    int qtArgc = 1;
    vellomar::TApplication application(qtArgc, argv);
    application.Start(vellomar::FormMain, [&names](vellomar::TFormMain& form) {
        vellomar::OpenCommandLineNames(form, names);
        form.CheckBoxUseMask->setChecked(true);
        form.RadioGroupOutput->Items().at(vellomar::osVRMLBox)->setChecked(true);
        form.BitBtnConvert->click();
        form.PageControlOutput->setCurrentWidget(form.TabSheetOutput);
    });
    return 0;
}
