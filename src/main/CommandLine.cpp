#include "CommandLine.h"

#include <QFile>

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

} // namespace vellomar
