/*
 * Turns the process arguments into at most two file names and writes them into the main window's
 * image and mask fields at start-up. Qt itself gets an argument list holding only a program name.
 */
#include "CommandLine.h"

#include <QFile>

#include "Application.h"
#include "FormMain.h"

namespace vellomar {

QStringList CommandLineNames(int argc, const char* const* argv) {
    QStringList names;
    for (int i = 1; i < argc && i <= 2; ++i)
        names << QFile::decodeName(argv[i]);
    return names;
}

void OpenCommandLineNames(TFormMain& form, const QStringList& names) {
    if (!names.isEmpty())
        form.LabeledEditInputImage->setText(names[0]);
    if (names.size() > 1)
        form.LabeledEditInputMask->setText(names[1]);
}

void RunProgram(int argc, char** argv, const std::function<void(TFormMain&)>& prepare) {
    const QStringList names = CommandLineNames(argc, argv);
    // qtArgc and qtArgv are locals that must stay alive while the application object runs its
    // event loop inside Start, which they do.
    int qtArgc = 1;
    char name[] = "Vellomar";
    char* qtArgv[] = {name, nullptr};
    TApplication application(qtArgc, qtArgv);
    application.Start(FormMain, [&](TFormMain& form) {
        OpenCommandLineNames(form, names);
        if (prepare)
            prepare(form);
    });
}

} // namespace vellomar
