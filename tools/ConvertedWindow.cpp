// Shows the window after converting the samples, as a user would see it: picture and mask named,
// Use Mask ticked, the VRML box style, Convert pressed, the Output tab open; with "box", the Box
// tab instead, the box turned as a short drag turns it. It then runs until closed;
// scripts/screenshot.sh takes its picture.
// Usage: converted_window PICTURE MASK [box]
#include <cstdio>
#include <cstring>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "BoxView.h"
#include "CommandLine.h"
#include "FormMain.h"

int main(int argc, char** argv) {
    const bool box = argc == 4 && std::strcmp(argv[3], "box") == 0;
    if (argc != 3 && !box) {
        std::fprintf(stderr, "usage: converted_window PICTURE MASK [box]\n");
        return 2;
    }
    // The start-up takes the first two names and ignores the rest.
    vellomar::RunProgram(argc, argv, [box](vellomar::TFormMain& form) {
        form.CheckBoxUseMask->setChecked(true);
        form.RadioGroupOutput->Items().at(vellomar::osVRMLBox)->setChecked(true);
        form.BitBtnConvert->click();
        form.PageControlOutput->setCurrentWidget(box ? form.TabSheetBox : form.TabSheetOutput);
        form.BoxViewOutput->SetTurn(vellomar::Dragged(vellomar::TRotation(), 50, 40));
    });
    return 0;
}
