// TReplacingFile: the target changes only by a complete, committed file; nothing is left beside it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include "BitmapWriter.h"
#ifndef _WIN32
#include "FifoWatchdog.h"
#endif
#include "FolderListing.h"
#include "NullDevice.h"
#include "SmallDisk.h"
#include "vellomar/PlatformFiles.h"
#include "vellomar/ReplacingFile.h"

namespace vellomar {
namespace {

namespace fs = std::filesystem;

bool WriteAll(TReplacingFile& file, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) == bytes.size();
}

class ReplacingFileTest : public ::testing::Test {
protected:
    test::TTempDir dir_;
    const fs::path target_ = dir_.Path() / "out.txt";
};

TEST_F(ReplacingFileTest, CommitReplacesTheTargetAndKeepsItsPermissionBits) {
    for (bool existed : {false, true}) {
        if (existed) {
            test::WriteFileText(target_, "old contents");
            fs::permissions(target_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        TReplacingFile file;
        ASSERT_TRUE(file.Open(target_.string()));
        ASSERT_TRUE(WriteAll(file, "new"));
        EXPECT_EQ(test::ReadFileBytes(target_), existed ? "old contents" : "") << "untouched while writing";
        ASSERT_TRUE(file.Commit(existed)); // durable once, to run the flush
        EXPECT_EQ(test::ReadFileBytes(target_), "new");
        EXPECT_EQ(test::FileNames(dir_.Path()), std::vector<std::string>{"out.txt"});
    }
#ifndef _WIN32 // Windows files have no permission bits, only access rules inherited from the folder
    EXPECT_EQ(fs::status(target_).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
}

TEST_F(ReplacingFileTest, AnUncommittedFileLeavesNothingBehind) {
    test::WriteFileText(target_, "old");
    {
        TReplacingFile file;
        ASSERT_TRUE(file.Open(target_.string()));
        ASSERT_TRUE(WriteAll(file, "half"));
        EXPECT_EQ(test::FileNames(dir_.Path()).size(), 2u) << "a hidden file beside the target";
    } // as when an exception leaves the conversion
    EXPECT_EQ(test::ReadFileBytes(target_), "old");
    EXPECT_EQ(test::FileNames(dir_.Path()), std::vector<std::string>{"out.txt"});
}

// What the handler of an exit signal relies on: the hidden file goes while the writing still holds
// it open.
TEST_F(ReplacingFileTest, TheHiddenFileCanBeRemovedWhileOpen) {
    std::string name;
    std::FILE* file = platform::CreateNewFile((dir_.Path() / ".out.txt.").string(), name);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(platform::RemoveFile(name));
    std::fclose(file);
    EXPECT_EQ(test::FileNames(dir_.Path()), std::vector<std::string>{});
}

TEST_F(ReplacingFileTest, ANameAtTheLengthLimitGetsAHiddenFileToo) {
    const fs::path longTarget = dir_.Path() / std::string(255, 'n');
    TReplacingFile file;
    ASSERT_TRUE(file.Open(longTarget.string()));
    ASSERT_TRUE(WriteAll(file, "new"));
    ASSERT_TRUE(file.Commit(false));
    EXPECT_EQ(test::ReadFileBytes(longTarget), "new");
}

// The hidden name keeps the first 200 bytes of a long name, less any part of a character cut there.
TEST_F(ReplacingFileTest, ALongNameIsShortenedBetweenCharacters) {
    std::string name(199, 'n');
    while (name.size() < 255)
        name += "\xC3\xA9"; // é: its first byte is the 200th
    const fs::path target = dir_.Path() / name;
    TReplacingFile file;
    ASSERT_TRUE(file.Open(target.string()));
    const std::vector<std::string> names = test::FileNames(dir_.Path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].substr(0, 201), "." + std::string(199, 'n') + ".");
}

// Names are UTF-8 byte strings on every platform, whatever the program's code page on Windows.
TEST_F(ReplacingFileTest, ANameThatIsNotAsciiIsReplaced) {
    const fs::path target = dir_.Path() / u8"résumé-маска.txt";
    test::WriteFileText(target, "old");
    const std::u8string name = target.u8string();
    TReplacingFile file;
    ASSERT_TRUE(file.Open(std::string(name.begin(), name.end())));
    ASSERT_TRUE(WriteAll(file, "new"));
    ASSERT_TRUE(file.Commit(false));
    EXPECT_EQ(test::ReadFileBytes(target), "new");
    EXPECT_EQ(test::FileNames(dir_.Path()).size(), 1u) << "nothing left beside it";
}

TEST_F(ReplacingFileTest, ALinkStaysALinkAndItsFileIsReplacedUnlessItLeadsNowhere) {
    test::WriteFileText(target_, "old");
    const fs::path link = dir_.Path() / "link.txt";
    std::error_code error;
    fs::create_symlink(target_, link, error);
    if (error) // Windows lets only privileged users make links
        GTEST_SKIP() << "cannot make a link here: " << error.message();
    TReplacingFile file;
    ASSERT_TRUE(file.Open(link.string()));
    ASSERT_TRUE(WriteAll(file, "new"));
    ASSERT_TRUE(file.Commit(false));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::ReadFileBytes(target_), "new");

    // A link that leads nowhere is refused: replacing it would turn it into a plain file.
    const fs::path dangling = dir_.Path() / "dangling.txt";
    fs::create_symlink(dir_.Path() / "missing.txt", dangling);
    TReplacingFile refused;
    EXPECT_FALSE(refused.Open(dangling.string()));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(test::FileNames(dir_.Path()), (std::vector<std::string>{"dangling.txt", "link.txt", "out.txt"}));
}

TEST_F(ReplacingFileTest, OpenFailsWithoutTouchingAnything) {
    const fs::path folder = dir_.Path() / "folder";
    fs::create_directory(folder);
    const std::vector<fs::path> targets = {dir_.Path() / "no-such-folder" / "x.txt", folder};
    for (const fs::path& target : targets) {
        TReplacingFile file;
        EXPECT_FALSE(file.Open(target.string())) << target;
    }
    EXPECT_EQ(test::FileNames(dir_.Path()), std::vector<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(folder));
}

#ifdef __linux__
// Asking whether the target may be written must not open it: a watcher would see it written,
// and a lease on it would be broken.
TEST_F(ReplacingFileTest, OpenDoesNotOpenTheTarget) {
    test::WriteFileText(target_, "old");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, target_.c_str(), IN_OPEN | IN_CLOSE_WRITE), 0);
    {
        TReplacingFile file;
        ASSERT_TRUE(file.Open(target_.string()));
    }
    char events[4096];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "the target was opened";
    close(watch);
}
#endif

#ifndef _WIN32 // Windows has no named pipes in its folders
TEST_F(ReplacingFileTest, ANamedPipeWithoutAReaderFailsAtOnce) {
    const std::string fifo = dir_.MakeFifo("pipe");
    const test::TFifoWatchdog watchdog(fifo);
    TReplacingFile file;
    EXPECT_FALSE(file.Open(fifo));
    EXPECT_FALSE(watchdog.Fired()) << "waited for a reader";
}
#endif

TEST_F(ReplacingFileTest, ADeviceIsWrittenDirectly) {
    TReplacingFile file;
    ASSERT_TRUE(file.Open(test::kNullDevice));
    ASSERT_TRUE(WriteAll(file, "gone"));
    EXPECT_TRUE(file.Commit(true)); // no disk behind a device to flush
    EXPECT_FALSE(fs::is_regular_file(test::kNullDevice)) << "the device was replaced";
}

TEST(ReplacingFileOnAFullDisk, KeepsTheTargetAndLeavesNothingBehind) {
    test::TSmallDisk disk(64);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    const fs::path target = disk.Path() / "old.txt";
    test::WriteFileText(target, "old");
    {
        TReplacingFile file;
        ASSERT_TRUE(file.Open(target.string()));
        (void)WriteAll(file, std::string(100 * 1024, 'x')); // more than the disk holds
        EXPECT_FALSE(file.Commit(false));
    }
    EXPECT_EQ(test::ReadFileBytes(target), "old");
    EXPECT_EQ(test::FileNames(disk.Path()), std::vector<std::string>{"old.txt"});
}

} // namespace
} // namespace vellomar
