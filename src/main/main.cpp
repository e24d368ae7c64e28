// The entry routine: brings the application up with its one window and runs it until the window
// is closed. `Vellomar PICTURE [MASK]` starts with those names in the window's fields (what a
// desktop's "Open with" passes); other arguments are ignored, and the exit code is always 0.
#include "CommandLine.h"

int main(int argc, char** argv) {
    vellomar::RunProgram(argc, argv);
    return 0;
}
