// How Save replaces a file that exists: as a whole where it can, else in place with a complete copy
// of the old text; and that no interruption leaves the old text lost.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "BitmapWriter.h"
#include "FolderListing.h"
#include "vellomar/TextSave.h"

namespace vellomar {
namespace {

namespace fs = std::filesystem;

// Many lines of one letter, long enough together that saving them spans many writes.
std::vector<std::string> Lines(char letter, std::size_t count, std::size_t width) {
    return std::vector<std::string>(count, std::string(width, letter));
}

std::string Saved(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes.append(line).append("\r\n");
    return bytes;
}

std::uint64_t SizeOf(const std::vector<std::string>& lines) { return Saved(lines).size(); }

TSaveResult Save(const fs::path& file, const std::vector<std::string>& lines) {
    TTextSave save;
    if (!save.Open(file.string(), SizeOf(lines)))
        return TSaveResult::CannotCreate;
    for (const std::string& line : lines)
        save.AddAscii(line);
    return save.Close(false);
}

class TextSaveTest : public ::testing::Test {
protected:
    test::TTempDir dir_;
    const fs::path target_ = dir_.Path() / "out.txt";
    const std::vector<std::string> new_ = Lines('n', 3, 5);
};

TEST_F(TextSaveTest, AFileWithOneNameIsReplacedAsAWholeKeepingItsPermissionBits) {
    test::WriteFileText(target_, "old text");
    fs::permissions(target_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(Save(target_, new_), TSaveResult::Saved);
    EXPECT_EQ(test::ReadFileBytes(target_), Saved(new_));
    EXPECT_EQ(test::FileNames(dir_.Path()), std::vector<std::string>{"out.txt"});
#ifndef _WIN32
    EXPECT_EQ(fs::status(target_).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
}

TEST_F(TextSaveTest, AFileWithOtherHardLinksIsRewrittenInPlaceAndTheCopyGoes) {
    test::WriteFileText(target_, "old text that is longer than the new one");
    const fs::path other = dir_.Path() / "other-name.txt";
    std::error_code error;
    fs::create_hard_link(target_, other, error);
    if (error)
        GTEST_SKIP() << "no hard links here: " << error.message();
    ASSERT_EQ(Save(target_, new_), TSaveResult::Saved);
    EXPECT_EQ(test::ReadFileBytes(target_), Saved(new_));
    EXPECT_EQ(test::ReadFileBytes(other), Saved(new_)) << "the other name shows the new text too";
    EXPECT_EQ(test::FileNames(dir_.Path()), (std::vector<std::string>{"other-name.txt", "out.txt"}));
}

// An exception between the first write and Close: the old text is put back from its copy.
TEST_F(TextSaveTest, AnEarlyWayOutOfAnInPlaceRewritePutsTheOldTextBack) {
    const std::string old = Saved(Lines('o', 20000, 80));
    test::WriteFileText(target_, old);
    std::error_code error;
    fs::create_hard_link(target_, dir_.Path() / "other-name.txt", error);
    if (error)
        GTEST_SKIP() << "no hard links here: " << error.message();
    {
        TTextSave save;
        ASSERT_TRUE(save.Open(target_.string(), SizeOf(new_)));
        EXPECT_EQ(test::ReadFileBytes(save.OldTextCopyName()), old);
        for (const std::string& line : Lines('n', 20000, 70))
            save.AddAscii(line); // more than the write buffer: the old file is partly overwritten
    }
    EXPECT_EQ(test::ReadFileBytes(target_), old);
    EXPECT_EQ(test::FileNames(dir_.Path()).size(), 2u) << "the copy is gone";
}

TEST_F(TextSaveTest, ALinkStaysAndOnlyALinkThatLeadsSomewhereIsFollowed) {
    test::WriteFileText(target_, "old");
    const fs::path link = dir_.Path() / "link.txt";
    const fs::path dangling = dir_.Path() / "dangling.txt";
    std::error_code error;
    fs::create_symlink(target_, link, error);
    if (!error)
        fs::create_symlink(dir_.Path() / "missing.txt", dangling, error);
    if (error) // Windows lets only privileged users make links
        GTEST_SKIP() << "cannot make a link here: " << error.message();
    EXPECT_EQ(Save(link, new_), TSaveResult::Saved);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::ReadFileBytes(target_), Saved(new_));
    // A link that leads nowhere is refused, and stays such a link.
    EXPECT_EQ(Save(dangling, new_), TSaveResult::CannotCreate);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_FALSE(fs::exists(dir_.Path() / "missing.txt"));
}

#ifndef _WIN32

// The old file's owner and group go to the new file. Only root may give a file away.
TEST_F(TextSaveTest, TheReplacedFileKeepsItsOwner) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    test::WriteFileText(target_, "old");
    ASSERT_EQ(chown(target_.c_str(), 12345, 12346), 0);
    ASSERT_EQ(chmod(target_.c_str(), 0640), 0);
    ASSERT_EQ(Save(target_, new_), TSaveResult::Saved);
    struct stat st {};
    ASSERT_EQ(stat(target_.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 12346u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(test::ReadFileBytes(target_), Saved(new_));
}

// A user saves where no new file can take the old one's place: over a file the user may write,
// in a folder the user may not write, or owned by someone else. Each is rewritten in place, so
// the file keeps its owner; the copy of its old text goes to the temporary folder, or beside it.
TEST_F(TextSaveTest, WhereNoNewFileCanTakeItsPlaceTheFileIsRewrittenInPlace) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to set up files for another user";
    constexpr uid_t kUser = 65534;
    struct Case {
        const char* what;
        bool folderWritable;
        uid_t owner;
    };
    const Case cases[] = {{"a folder the user may not write", false, kUser},
                          {"a file of someone else", true, 12345}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TTempDir folder;
        const fs::path target = folder.Path() / "shared.txt";
        test::WriteFileText(target, "old text");
        ASSERT_EQ(chown(target.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod(target.c_str(), 0666), 0);
        ASSERT_EQ(chmod(folder.Path().c_str(), c.folderWritable ? 0777 : 0755), 0);
        struct stat before {};
        ASSERT_EQ(stat(target.c_str(), &before), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const bool dropped = setgid(kUser) == 0 && setuid(kUser) == 0;
            _exit(dropped && Save(target, new_) == TSaveResult::Saved ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        struct stat after {};
        ASSERT_EQ(stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced, not rewritten";
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(test::ReadFileBytes(target), Saved(new_));
        EXPECT_EQ(test::FileNames(folder.Path()), std::vector<std::string>{"shared.txt"});
    }
}

// A child saves a large text over a large old one and is killed halfway through the lines. The
// file then holds the old text whole; or, where it is rewritten in place, the copy does.
TEST_F(TextSaveTest, KillingASaveHalfwayLosesNoText) {
    const std::vector<std::string> oldLines = Lines('o', 40000, 80);
    const std::vector<std::string> newLines = Lines('n', 30000, 90); // 2.8 MB, beyond the write buffer
    const std::string old = Saved(oldLines);
    for (bool hardLinked : {false, true}) {
        for (int signal : {SIGTERM, SIGHUP, SIGKILL}) {
            SCOPED_TRACE(std::string(hardLinked ? "hard-linked, " : "") + strsignal(signal));
            struct sigaction current {};
            sigaction(signal, nullptr, &current);
            if (current.sa_handler == SIG_IGN)
                continue; // run under nohup: the signal would end nothing
            const test::TTempDir folder;
            const fs::path target = folder.Path() / "text.txt";
            test::WriteFileText(target, old);
            if (hardLinked)
                fs::create_hard_link(target, folder.Path() / "other-name.txt");
            int halfway[2];
            int never[2];
            ASSERT_EQ(pipe(halfway), 0);
            ASSERT_EQ(pipe(never), 0);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(never[1]); // so that the wait ends should the parent's signal not
                TTextSave save;
                if (!save.Open(target.string(), SizeOf(newLines)))
                    _exit(1);
                for (std::size_t i = 0; i < newLines.size(); ++i) {
                    if (i == newLines.size() / 2) { // tell the parent where the copy is, then wait
                        const std::string name = save.OldTextCopyName() + "\n";
                        char byte = 0;
                        if (write(halfway[1], name.data(), name.size()) < 0 || read(never[0], &byte, 1) < 0)
                            _exit(1);
                    }
                    save.AddAscii(newLines[i]);
                }
                _exit(2); // never reached: the parent kills it first
            }
            close(halfway[1]);
            std::string copyName;
            char c = 0;
            while (read(halfway[0], &c, 1) == 1 && c != '\n')
                copyName += c;
            ASSERT_EQ(c, '\n') << "the child did not reach the middle";
            kill(pid, signal);
            close(never[1]);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            close(halfway[0]);
            close(never[0]);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            if (!hardLinked) {
                EXPECT_TRUE(copyName.empty());
                EXPECT_EQ(test::ReadFileBytes(target), old);
                if (signal != SIGKILL) { // nothing can clean up after SIGKILL
                    EXPECT_EQ(test::FileNames(folder.Path()), std::vector<std::string>{"text.txt"});
                }
            } else {
                ASSERT_FALSE(copyName.empty());
                EXPECT_EQ(fs::path(copyName).parent_path(), folder.Path()) << "the copy lies beside the file";
                EXPECT_EQ(test::ReadFileBytes(copyName), old);
                struct stat st {};
                ASSERT_EQ(stat(copyName.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 0777, 0600u) << "a copy of someone's text is theirs alone";
            }
        }
    }
}

#endif

} // namespace
} // namespace vellomar
