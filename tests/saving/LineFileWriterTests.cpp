// Bytes and failure reporting of TLineFileWriter.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "FifoWatchdog.h"
#endif

#include "BitmapWriter.h"
#include "NullDevice.h"
#include "SmallDisk.h"

#include "vellomar/LineFileWriter.h"

namespace vellomar {
namespace {

namespace fs = std::filesystem;

class LineFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vellomar-lfw-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::vector<std::string>& lines) {
        const fs::path file = dir_ / "out.txt";
        TLineFileWriter writer;
        EXPECT_TRUE(writer.Open(file.string()));
        for (const std::string& line : lines)
            writer.WriteLine(line);
        EXPECT_TRUE(writer.Close());
        return test::ReadFileBytes(file);
    }

    fs::path dir_;
};

TEST_F(LineFileWriterTest, EndsEveryLineWithCrLf) {
    struct Case { std::vector<std::string> lines; std::string bytes; };
    const Case cases[] = {
        {{}, ""},
        {{""}, "\r\n"},
        {{"ab", ""}, "ab\r\n\r\n"},
        {{"a\nb"}, "a\r\nb\r\n"},       // a line feed inside a line becomes CR LF
        {{"a\rb"}, "a\rb\r\n"},         // a lone carriage return stays one byte
        {{"\n\n"}, "\r\n\r\n\r\n"},
        {{"\xC3\xA9t\xC3\xA9"}, "\xC3\xA9t\xC3\xA9\r\n"}, // bytes beyond ASCII unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(Write(c.lines), c.bytes);
}

TEST_F(LineFileWriterTest, WritesLinesLongerThanItsBufferWhole) {
    const std::string longLine(3 * 1024 * 1024 + 7, 'f');
    EXPECT_EQ(Write({"x", longLine, "y"}), "x\r\n" + longLine + "\r\ny\r\n");
}

TEST_F(LineFileWriterTest, CutsAnExistingFileInPlace) {
    const fs::path file = dir_ / "out.txt";
    const fs::path link = dir_ / "link.txt";
    std::ofstream(file, std::ios::binary) << std::string(100, 'z');
    // A hard link sees the new content only when the same file is rewritten, not replaced.
    fs::create_hard_link(file, link);
    TLineFileWriter writer;
    ASSERT_TRUE(writer.Open(file.string()));
    writer.WriteLine("ok");
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(test::ReadFileBytes(link), "ok\r\n");
}

TEST_F(LineFileWriterTest, ReservesRoomBeforeTheFirstWrite) {
    const fs::path file = dir_ / "out.txt";
    const std::string old(5000, 'z');
    struct Case { std::size_t reserved; std::vector<std::string> lines; std::string bytes; };
    const Case cases[] = {
        {4, {"ok"}, "ok\r\n"},                                      // shorter than the old file
        {20000, {std::string(9000, 'a')}, std::string(9000, 'a') + "\r\n"}, // longer
        {20000, {}, ""},                                             // a reservation is no content
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary) << old;
        TLineFileWriter writer;
        ASSERT_TRUE(writer.Open(file.string()));
        EXPECT_TRUE(writer.Reserve(c.reserved));
        for (const std::string& line : c.lines)
            writer.WriteLine(line);
        ASSERT_TRUE(writer.Close(true));
        EXPECT_EQ(test::ReadFileBytes(file), c.bytes) << c.reserved;
    }
}

TEST(LineFileWriterOnAFullDisk, NoRoomLeavesTheOldFileWhole) {
    test::TSmallDisk disk(64);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    const fs::path file = disk.Path() / "old.txt";
    const std::string old(8000, 'z');
    // A first reservation that fits grows the file; the one that fails must undo that too.
    for (std::uint64_t fits : {std::uint64_t{0}, std::uint64_t{20000}}) {
        std::ofstream(file, std::ios::binary) << old;
        TLineFileWriter writer;
        ASSERT_TRUE(writer.Open(file.string()));
        EXPECT_TRUE(writer.Reserve(fits));
        EXPECT_FALSE(writer.Reserve(200 * 1024));
        ASSERT_EQ(fs::file_size(file), old.size()) << "after reserving " << fits;
        writer.WriteLine("dropped");
        EXPECT_FALSE(writer.Close());
        EXPECT_EQ(test::ReadFileBytes(file), old) << "after reserving " << fits;
    }
}

TEST_F(LineFileWriterTest, OpenFailsForMissingFolderAndForAFolder) {
    TLineFileWriter writer;
    EXPECT_FALSE(writer.Open((dir_ / "no-such-folder" / "out.txt").string()));
    EXPECT_FALSE(writer.Open(dir_.string()));
    EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

TEST_F(LineFileWriterTest, ADeviceIsWrittenWithoutReservingCuttingOrFlushing) {
    TLineFileWriter writer;
    ASSERT_TRUE(writer.Open(test::kNullDevice));
    EXPECT_TRUE(writer.Reserve(1000));
    writer.WriteLine("gone");
    EXPECT_TRUE(writer.Close(true));
}

TEST_F(LineFileWriterTest, ReportsAFullDisk) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    for (std::size_t lines : {std::size_t{1}, std::size_t{200000}}) { // fails at closing, and while writing
        TLineFileWriter writer;
        ASSERT_TRUE(writer.Open("/dev/full"));
        for (std::size_t i = 0; i < lines; ++i)
            writer.WriteLine("0xffffff 0xffffff");
        EXPECT_FALSE(writer.Close()) << lines << " lines";
    }
}

#ifndef _WIN32 // Windows has no named pipes in its folders
TEST_F(LineFileWriterTest, ANamedPipeIsOpenedOnlyWithAReaderAndThenTakesEveryByte) {
    const test::TTempDir dir;
    const std::string fifo = dir.MakeFifo("pipe");
    {
        const test::TFifoWatchdog watchdog(fifo);
        TLineFileWriter writer;
        EXPECT_FALSE(writer.Open(fifo));
        EXPECT_FALSE(watchdog.Fired()) << "waited for a reader";
    }
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
    TLineFileWriter writer;
    ASSERT_TRUE(writer.Open(fifo));
    std::string received;
    std::thread reading([reader, &received] {
        char buffer[1 << 16];
        for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<std::size_t>(n));
    });
    // Far more than the pipe holds: the writes wait for the reader instead of failing.
    const std::string line(3 * 1024 * 1024, 'p');
    writer.WriteBareLine(line);
    EXPECT_TRUE(writer.Close());
    reading.join();
    close(reader);
    EXPECT_EQ(received, line + "\r\n");
}
#endif

// The bare path copies a line and its CR LF whole when they fit, and otherwise splits them over
// the buffer's drain; both must give the same bytes wherever the buffer fills.
TEST_F(LineFileWriterTest, BareLinesGiveTheSameBytesAcrossTheBufferEnd) {
    const fs::path file = dir_ / "bare.txt";
    for (std::size_t length = (1u << 20) - 3; length <= (1u << 20) + 1; ++length) {
        const std::vector<std::string> lines = {std::string(length, 'f'), "", "0x0 "};
        TLineFileWriter writer;
        ASSERT_TRUE(writer.Open(file.string()));
        for (const std::string& line : lines)
            writer.WriteBareLine(line);
        ASSERT_TRUE(writer.Close());
        EXPECT_EQ(test::ReadFileBytes(file), Write(lines)) << "first line " << length << " bytes";
    }
}

} // namespace
} // namespace vellomar
