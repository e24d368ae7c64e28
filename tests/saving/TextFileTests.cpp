// Bytes and failure reporting of TTextFile with TCrLfLines, and the Save of an edited text.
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

#include "vellomar/CrLfLines.h"
#include "vellomar/PlatformFiles.h"
#include "vellomar/TextFile.h"
#include "vellomar/TextSave.h"

namespace vellomar {
namespace {

namespace fs = std::filesystem;

// A file and its CR LF lines, paired as every writer of the program pairs them.
struct TLinesFile {
    TTextFile file;
    TCrLfLines lines{file};
    bool Close(bool durable = false) {
        lines.Flush();
        return file.Close(durable);
    }
};

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vellomar-tf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::vector<std::string>& lines) {
        const fs::path file = dir_ / "out.txt";
        TLinesFile writer;
        EXPECT_TRUE(writer.file.Open(file.string()));
        for (const std::string& line : lines)
            writer.lines.AddWithBreaks(line);
        EXPECT_TRUE(writer.Close());
        return test::ReadFileBytes(file);
    }

    fs::path dir_;
};

TEST_F(TextFileTest, EndsEveryLineWithCrLf) {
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

// Lines longer than the buffer arrive whole, in a file rewritten in place and in a new file whose
// bytes start on their way to the disk as they come, after a reservation beyond the text that the
// closing cuts back.
TEST_F(TextFileTest, WritesLinesLongerThanItsBufferWhole) {
    const std::string longLine(3 * 1024 * 1024 + 7, 'f');
    const std::string expected = "x\r\n" + longLine + "\r\ny\r\n";
    EXPECT_EQ(Write({"x", longLine, "y"}), expected);

    std::string name;
    std::FILE* stream = platform::CreateNewFile((dir_ / "new").string(), name);
    ASSERT_NE(stream, nullptr);
    TLinesFile writer;
    writer.file.AttachNew(stream);
    EXPECT_TRUE(writer.file.Reserve(expected.size() + 1000000));
    for (const std::string& line : {std::string("x"), longLine, std::string("y")})
        writer.lines.AddWithBreaks(line);
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(test::ReadFileBytes(name), expected);
}

// An exception between two lines leaves without Close: the lines handed over still reach the file.
TEST_F(TextFileTest, AnEarlyWayOutStillWritesTheBufferedLines) {
    const fs::path file = dir_ / "out.txt";
    std::ofstream(file, std::ios::binary) << std::string(100, 'z');
    {
        TLinesFile writer;
        ASSERT_TRUE(writer.file.Open(file.string()));
        writer.lines.Add("kept");
    }
    EXPECT_EQ(test::ReadFileBytes(file), "kept\r\n");
}

TEST_F(TextFileTest, CutsAnExistingFileInPlace) {
    const fs::path file = dir_ / "out.txt";
    const fs::path link = dir_ / "link.txt";
    std::ofstream(file, std::ios::binary) << std::string(100, 'z');
    // A hard link sees the new content only when the same file is rewritten, not replaced.
    fs::create_hard_link(file, link);
    TLinesFile writer;
    ASSERT_TRUE(writer.file.Open(file.string()));
    writer.lines.AddWithBreaks("ok");
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(test::ReadFileBytes(link), "ok\r\n");
}

TEST_F(TextFileTest, ReservesRoomBeforeTheFirstWrite) {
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
        TLinesFile writer;
        ASSERT_TRUE(writer.file.Open(file.string()));
        EXPECT_TRUE(writer.file.Reserve(c.reserved));
        for (const std::string& line : c.lines)
            writer.lines.AddWithBreaks(line);
        ASSERT_TRUE(writer.Close(true));
        EXPECT_EQ(test::ReadFileBytes(file), c.bytes) << c.reserved;
    }
}

TEST(TextFileOnAFullDisk, NoRoomLeavesTheOldFileWhole) {
    test::TSmallDisk disk(64);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    const fs::path file = disk.Path() / "old.txt";
    const std::string old(8000, 'z');
    // A first reservation that fits grows the file; the one that fails must undo that too.
    for (std::uint64_t fits : {std::uint64_t{0}, std::uint64_t{20000}}) {
        std::ofstream(file, std::ios::binary) << old;
        TLinesFile writer;
        ASSERT_TRUE(writer.file.Open(file.string()));
        EXPECT_TRUE(writer.file.Reserve(fits));
        EXPECT_FALSE(writer.file.Reserve(200 * 1024));
        ASSERT_EQ(fs::file_size(file), old.size()) << "after reserving " << fits;
        writer.lines.AddWithBreaks("dropped");
        EXPECT_FALSE(writer.Close());
        EXPECT_EQ(test::ReadFileBytes(file), old) << "after reserving " << fits;
    }
}

TEST_F(TextFileTest, OpenFailsForMissingFolderAndForAFolder) {
    TLinesFile writer;
    EXPECT_FALSE(writer.file.Open((dir_ / "no-such-folder" / "out.txt").string()));
    EXPECT_FALSE(writer.file.Open(dir_.string()));
    EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

TEST_F(TextFileTest, ADeviceIsWrittenWithoutReservingCuttingOrFlushing) {
    TLinesFile writer;
    ASSERT_TRUE(writer.file.Open(test::kNullDevice));
    EXPECT_TRUE(writer.file.Reserve(1000));
    writer.lines.AddWithBreaks("gone");
    EXPECT_TRUE(writer.Close(true));
}

TEST_F(TextFileTest, ReportsAFullDisk) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    for (std::size_t lines : {std::size_t{1}, std::size_t{200000}}) { // fails at closing, and while writing
        TLinesFile writer;
        ASSERT_TRUE(writer.file.Open("/dev/full"));
        for (std::size_t i = 0; i < lines; ++i)
            writer.lines.AddWithBreaks("0xffffff 0xffffff");
        EXPECT_FALSE(writer.Close()) << lines << " lines";
    }
}

#ifndef _WIN32 // Windows has no named pipes in its folders
TEST_F(TextFileTest, ANamedPipeIsOpenedOnlyWithAReaderAndThenTakesEveryByte) {
    const test::TTempDir dir;
    const std::string fifo = dir.MakeFifo("pipe");
    {
        const test::TFifoWatchdog watchdog(fifo);
        TLinesFile writer;
        EXPECT_FALSE(writer.file.Open(fifo));
        EXPECT_FALSE(watchdog.Fired()) << "waited for a reader";
    }
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
    TLinesFile writer;
    ASSERT_TRUE(writer.file.Open(fifo));
    std::string received;
    std::thread reading([reader, &received] {
        char buffer[1 << 16];
        for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<std::size_t>(n));
    });
    // Far more than the pipe holds: the writes wait for the reader instead of failing.
    const std::string line(3 * 1024 * 1024, 'p');
    writer.lines.Add(line);
    EXPECT_TRUE(writer.Close());
    reading.join();
    close(reader);
    EXPECT_EQ(received, line + "\r\n");
}
#endif

// The bare path copies a line and its CR LF whole when they fit, and otherwise splits them over
// the buffer's drain; both must give the same bytes wherever the buffer fills.
TEST_F(TextFileTest, BareLinesGiveTheSameBytesAcrossTheBufferEnd) {
    const fs::path file = dir_ / "bare.txt";
    for (std::size_t length = (1u << 20) - 3; length <= (1u << 20) + 1; ++length) {
        const std::vector<std::string> lines = {std::string(length, 'f'), "", "0x0 "};
        TLinesFile writer;
        ASSERT_TRUE(writer.file.Open(file.string()));
        for (const std::string& line : lines)
            writer.lines.Add(line);
        ASSERT_TRUE(writer.Close());
        EXPECT_EQ(test::ReadFileBytes(file), Write(lines)) << "first line " << length << " bytes";
    }
}

TEST(SavedLineSize, CountsEveryLineFeedAndTheEndAsCrLf) {
    struct Case { std::string line; std::uint64_t size; };
    const Case cases[] = {{"", 2}, {"ab", 4}, {"a\nb", 6}, {"\n\n", 6}, {"a\rb", 5}, {"\xC3\xA9", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(SavedLineSize(c.line), c.size) << c.line;
    EXPECT_EQ(SavedAsciiLineSize(3), 5u);
}

// The rest of the text is measured once, at the first line beyond ASCII, and never again.
TEST_F(TextFileTest, SaveWritesEveryLineAndMeasuresTheRestOnce) {
    const fs::path file = dir_ / "saved.txt";
    TTextSave save;
    ASSERT_TRUE(save.Open(file.string(), SavedAsciiLineSize(2) + SavedAsciiLineSize(3) + SavedAsciiLineSize(1)));
    int asked = 0;
    save.AddAscii("ab");
    save.AddOther("\xC3\xA9\nx", [&] {
        ++asked;
        return SavedLineSize("\xC3\xA9");
    });
    save.AddOther("\xC3\xA9", [&] {
        ++asked;
        return std::uint64_t{0};
    });
    EXPECT_EQ(save.Close(true), TSaveResult::Saved);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(test::ReadFileBytes(file), "ab\r\n\xC3\xA9\r\nx\r\n\xC3\xA9\r\n");
}

// One byte a character fits the disk; the two bytes of each e-acute do not. The exact reservation
// at the first such line finds that out while the old file is still whole.
TEST(TextSaveOnAFullDisk, ALineBeyondAsciiReservesExactlyBeforeWritingOn) {
    test::TSmallDisk disk(64);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    const fs::path file = disk.Path() / "old.txt";
    const std::string old(8000, 'z');
    std::ofstream(file, std::ios::binary) << old;
    const std::string ascii(10000, 'a');
    std::string wide;
    for (int i = 0; i < 28000; ++i)
        wide += "\xC3\xA9";
    TTextSave save;
    ASSERT_TRUE(save.Open(file.string(), SavedAsciiLineSize(ascii.size()) + SavedAsciiLineSize(28000)));
    save.AddAscii(ascii);
    save.AddOther(wide, [] { return std::uint64_t{0}; });
    EXPECT_TRUE(save.Failed());
    EXPECT_EQ(save.Close(false), TSaveResult::CannotWrite);
    EXPECT_EQ(test::ReadFileBytes(file), old);
}

} // namespace
} // namespace vellomar
