// The entry routine: brings the application up with its one window and runs it until the window
// is closed. `Vellomar PICTURE [MASK]` starts with those names in the window's fields (what a
// desktop's "Open with" passes); other arguments are ignored, and the exit code is always 0.
#include "Application.h"
#include "CommandLine.h"
#include "FormMain.h"

int main(int argc, char** argv) {
    const QStringList names = vellomar::CommandLineNames(argc, argv);
    // Qt gets a bare program name, so that none of its own command-line options apply.
    int qtArgc = 1;
    char name[] = "Vellomar";
    char* qtArgv[] = {name, nullptr};
    vellomar::TApplication application(qtArgc, qtArgv);
    vellomar::Application->Start(vellomar::FormMain,
                                 [&names](vellomar::TFormMain& form) { vellomar::OpenCommandLineNames(form, names); });
    return 0;
}
