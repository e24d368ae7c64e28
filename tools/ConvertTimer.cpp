// Times Convert in the window as a user runs it: the picture named, Convert pressed, the text in
// the view. Built for Linux and for Windows, so the window's speed can be compared across the two
// (the README's Windows figures). Prints the median of five runs.
// Usage: convert_timer PICTURE
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QPushButton>

#include "Application.h"
#include "CommandLine.h"
#include "FormMain.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: convert_timer PICTURE\n");
        return 2;
    }
    const QStringList names = vellomar::CommandLineNames(argc, argv);
    int qtArgc = 1;
    vellomar::TApplication application(qtArgc, argv);
    application.Initialize();
    application.CreateForm(vellomar::FormMain);
    vellomar::TFormMain& form = *vellomar::FormMain;
    vellomar::OpenCommandLineNames(form, names);
    form.show();

    std::vector<double> seconds;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        form.BitBtnConvert->click();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("Convert: median %.3f s, fastest %.3f s\n", seconds[2], seconds[0]);
    return 0;
}
