// The window under a memory limit, as a user's machine has one: a 1 KB picture whose text has 2^26
// lines once made the view take gigabytes and crash. The window runs in a child process of this
// program (this same test, told so by the environment), with its address space limited. Windows
// has no such limit for a child to inherit: there the window's own bound is checked in-process.
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "BitmapWriter.h"
#include "GuiSession.h"

namespace vellomar {
namespace {

void ConvertTheTallPicture() {
    test::TTempDir dir;
    const std::string tall = dir.Write("tall.bmp", test::RunLengthBomb(1, 1 << 26));
    test::TGuiSession session;
    session.Show();
    session.Form().LabeledEditInputImage->setText(QString::fromStdString(tall));
    session.Form().BitBtnConvert->click();
    const auto& boxes = session.Desktop().Boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "The text is too large for the window. vellomar-convert writes it to a file.");
    EXPECT_EQ(session.Form().MemoOutput->document()->characterCount(), 1) << "the view is empty";
    EXPECT_FALSE(session.Form().BitBtnSave->isEnabled());
}

#ifdef _WIN32
TEST(WindowUnderAMemoryLimit, ATextOf2To26LinesGivesAMessageNotACrash) {
    ConvertTheTallPicture();
}
#else
constexpr const char* kChildVariable = "VELLOMAR_MEMORY_LIMITED_CHILD";
// The picture takes 192 MiB, Qt and its libraries about 400 MiB of address space.
constexpr rlim_t kAddressSpace = rlim_t{1} << 30;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true; // AddressSanitizer reserves terabytes of address space up front
#else
constexpr bool kSanitized = false;
#endif

TEST(WindowUnderAMemoryLimit, ATextOf2To26LinesGivesAMessageNotACrash) {
    if (std::getenv(kChildVariable) != nullptr) {
        ConvertTheTallPicture();
        return;
    }
    if (kSanitized)
        GTEST_SKIP() << "a limit on the address space and AddressSanitizer do not mix";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlimit limit{kAddressSpace, kAddressSpace};
        setrlimit(RLIMIT_AS, &limit);
        setenv(kChildVariable, "1", 1);
        execl("/proc/self/exe", "gui_tests", "--gtest_filter=WindowUnderAMemoryLimit.*", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's status: " << status;
}
#endif

} // namespace
} // namespace vellomar
