// vellomar-convert end to end: bytes, exit codes and messages.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <spng.h>

#include "BitmapWriter.h"
#include "FolderListing.h"
#include "LineVector.h"
#include "SmallDisk.h"
#include "TestImages.h"
#include "vellomar/ImageFieldWriter.h"
#include "vellomar/PixelEncoding.h"

namespace vellomar {
namespace {

namespace fs = std::filesystem;
using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kGrey128;
using test::kRed;
using test::kWhite;

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct TRun {
    int exit = -1;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test {
protected:
    // Runs the converter with the arguments, optionally as an unprivileged user.
    TRun Run(const std::vector<std::string>& args, const std::string& prefix = "") {
        std::string command = prefix;
        command += Quote(VELLOMAR_CONVERT);
        for (const std::string& a : args)
            command.append(" ").append(Quote(a));
        const fs::path out = dir_.Path() / "stdout";
        const fs::path err = dir_.Path() / "stderr";
        command += " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
        const int status = std::system(command.c_str());
        TRun run;
        run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = test::ReadFileBytes(out);
        run.err = test::ReadFileBytes(err);
        return run;
    }

    static std::string SavedBytes(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines)
            bytes += l + "\r\n";
        return bytes;
    }

    std::string Encoded(const TRasterImage* mask, TConvertOptions options) const {
        test::TLineVector lines;
        TImageFieldWriter::Write(image_, mask, options, lines);
        return SavedBytes(lines.Lines);
    }

    test::TTempDir dir_;
    const TRasterImage image_ = test::MakeImage({{kRed, kGreen, kBlue}, {kBlack, kWhite, kGrey128}});
    const TRasterImage mask_ = test::MakeImage({{kWhite, kWhite, kBlack}, {kBlack, kGrey128, kWhite}});
    const std::string imageFile_ = dir_.Write("image.bmp", test::Bitmap24(image_));
    const std::string maskFile_ = dir_.Write("mask.bmp", test::Bitmap24(mask_));
};

TEST_F(CliTest, WritesTheEncoderLinesWithCrLf) {
    struct Case { std::vector<std::string> args; bool masked; TConvertOptions options; };
    const Case cases[] = {
        {{}, false, {cmRGB, osPlainText, 32, false}},
        {{"-g", "-s", "c", "-p", "2", "-u", "-m", maskFile_}, true, {cmGrayscale, osCSource, 2, true}},
        {{"--style=vrml", "--mask", maskFile_}, true, {cmRGB, osVRMLBox, 32, false}},
        {{"-s", "x3dv", "--pad", "-m", maskFile_}, true, {cmRGB, osX3DClassic, 32, false, true}},
        {{"--style=x3d", "-u", "-p", "2"}, false, {cmRGB, osX3DXML, 2, true}},
        {{"--pad", "-g"}, false, {cmGrayscale, osPlainText, 32, false, true}},
        {{"-p", "-5"}, false, {cmRGB, osPlainText, -5, false}},
        {{"--pixels-per-line=-5"}, false, {cmRGB, osPlainText, -5, false}},
        {{"--pixels-per-line="}, false, {cmRGB, osPlainText, 0, false}},
        {{"-p", " 12ab"}, false, {cmRGB, osPlainText, 12, false}},
        {{"-p", "4294967298"}, false, {cmRGB, osPlainText, 2, false}},
        {{"-m", ""}, false, {cmRGB, osPlainText, 32, false}}, // an empty mask name wants no mask
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(imageFile_);
        const TRun run = Run(args);
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, Encoded(c.masked ? &mask_ : nullptr, c.options)) << args.front();
    }
}

TEST_F(CliTest, OutputFileHoldsTheSameBytes) {
    const fs::path target = dir_.Path() / "out.wrl";
    const std::string expected = Encoded(nullptr, {cmRGB, osVRMLBox, 32, false});
    for (const std::vector<std::string>& extra : std::vector<std::vector<std::string>>{{}, {"--fsync"}}) {
        std::vector<std::string> args = {"-s", "vrml", "-o", target.string(), imageFile_};
        args.insert(args.end(), extra.begin(), extra.end());
        const TRun run = Run(args);
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(test::ReadFileBytes(target), expected);
    }
    const TRun dash = Run({"-s", "vrml", "-o", "-", imageFile_});
    EXPECT_EQ(dash.exit, 0);
    EXPECT_EQ(dash.out, expected) << "- is standard output";
    EXPECT_FALSE(fs::exists(dir_.Path() / "-"));
}

TEST_F(CliTest, AnExistingTargetIsReplacedWholeWithItsPermissionBits) {
    const fs::path target = dir_.Path() / "old.txt";
    std::ofstream(target) << std::string(100000, 'z');
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read; // 640
    fs::permissions(target, mode);
    const TRun run = Run({"-o", target.string(), imageFile_});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(test::ReadFileBytes(target), Encoded(nullptr, {}));
    EXPECT_EQ(fs::status(target).permissions(), mode);
    EXPECT_EQ(test::FileNames(dir_.Path()), (std::vector<std::string>{"image.bmp", "mask.bmp", "old.txt", "stderr", "stdout"}));
}

TEST_F(CliTest, RefusesAnOutputThatIsAnInput) {
    const fs::path imageLink = dir_.Path() / "image-link.bmp";
    const fs::path maskLink = dir_.Path() / "mask-link.bmp";
    fs::create_symlink(imageFile_, imageLink);
    fs::create_symlink(maskFile_, maskLink);
    const std::string imageBytes = test::ReadFileBytes(imageFile_);
    const std::string maskBytes = test::ReadFileBytes(maskFile_);
    struct Case { std::string output; std::string err; };
    const Case cases[] = {
        {imageFile_, "Output file is the input image\n"},
        {imageLink.string(), "Output file is the input image\n"},
        {maskFile_, "Output file is the mask\n"},
        {maskLink.string(), "Output file is the mask\n"},
    };
    for (const Case& c : cases) {
        const TRun run = Run({"-m", maskFile_, "-o", c.output, imageFile_});
        EXPECT_EQ(run.exit, 1) << c.output;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // Through a link on the input side as well.
    const TRun viaLink = Run({"-o", imageFile_, imageLink.string()});
    EXPECT_EQ(viaLink.err, "Output file is the input image\n");
    EXPECT_EQ(test::ReadFileBytes(imageFile_), imageBytes);
    EXPECT_EQ(test::ReadFileBytes(maskFile_), maskBytes);
    EXPECT_TRUE(fs::is_symlink(imageLink) && fs::is_symlink(maskLink));
}

// Whatever in a name could split a message line, reorder it or drive the terminal is shown escaped,
// byte by byte; other characters beyond ASCII are shown as they are.
TEST_F(CliTest, MessagesShowNamesEscaped) {
    struct Case { std::string name; std::string shown; };
    const Case cases[] = {
        {"a\nb\x1b[31mc\td\x7f", "a\\nb\\x1b[31mc\\td\\x7f"}, // C0 controls and DEL
        {"\xC2\x85\xC2\x9B" "1m", "\\xc2\\x85\\xc2\\x9b1m"}, // C1 controls: next line, control sequence introducer
        {"\x9B" "31m", "\\x9b31m"}, // the introducer as a raw byte, which is not UTF-8
        {"line\xE2\x80\xA8para\xE2\x80\xA9", "line\\xe2\\x80\\xa8para\\xe2\\x80\\xa9"}, // separators
        {"\xE2\x80\xAEgpj.exe", "\\xe2\\x80\\xaegpj.exe"}, // right-to-left override
        {"\xE2\x81\xA6x\xE2\x81\xA9\xE2\x80\x8F\xD8\x9C", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9\\xe2\\x80\\x8f\\xd8\\x9c"}, // isolates, marks
        {"\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE2\x80", "\\xc0\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80\\xe2\\x80"}, // overlong, surrogate, too large, cut short
        {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80 \xC2\xA0", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80 \xC2\xA0"}, // kept
    };
    for (const Case& c : cases) {
        const TRun run = Run({(dir_.Path() / (c.name + ".bmp")).string()});
        EXPECT_EQ(run.exit, 1);
        EXPECT_EQ(run.err, "Cannot open file " + (dir_.Path() / (c.shown + ".bmp")).string() + ".\n") << c.shown;
    }

    const TRun usage = Run({"--bad\x1b[2J", imageFile_}); // the parser quotes what it rejects
    EXPECT_EQ(usage.exit, 2);
    EXPECT_EQ(usage.err.find('\x1b'), std::string::npos) << usage.err;
    EXPECT_NE(usage.err.find("--bad\\x1b[2J"), std::string::npos) << usage.err;
}

TEST_F(CliTest, FailuresExitOneWithTheWindowsTexts) {
    const std::string empty = dir_.Write("empty.bmp", {});
    const std::string text = dir_.Write("text.bmp", test::TBytes(20, 'a'));
    const std::string shortFile = dir_.Write("short.bmp", test::TBytes{'B', 'M', 0});
    const std::string missing = (dir_.Path() / "missing.bmp").string();
    const std::string fifo = dir_.MakeFifo("pipe.bmp");
    const std::string bomb = dir_.Write("bomb.bmp", test::RunLengthBomb(16384, 16384));
    struct Case { std::vector<std::string> args; std::string err; };
    const Case cases[] = {
        {{empty}, "Cannot load the bitmap\n"},
        {{missing}, "Cannot open file " + missing + ".\n"},
        {{text}, "Bitmap image is not valid.\n"},
        {{shortFile}, "Stream read error.\n"},
        {{"-m", missing, imageFile_}, "Cannot open file " + missing + ".\n"},
        {{fifo}, "Cannot open file " + fifo + ".\n"},
        {{"-m", fifo, imageFile_}, "Cannot open file " + fifo + ".\n"},
        {{bomb}, "Bitmap image is too large.\n"},
        {{"-o", (dir_.Path() / "no-folder" / "x.txt").string(), imageFile_}, "Cannot create output file\n"},
        {{"-o", dir_.Path().string(), imageFile_}, "Cannot create output file\n"},
        {{"-o", fifo, imageFile_}, "Cannot create output file\n"}, // nobody reads it
    };
    for (const Case& c : cases) {
        const TRun run = Run(c.args, "timeout 20 "); // a pipe must not hang it
        EXPECT_EQ(run.exit, 1) << c.args.front();
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CliTest, MaskProblemsAreWarningsAndTheConversionGoesOn) {
    const std::string empty = dir_.Write("empty-mask.bmp", {});
    const std::string narrow = dir_.Write("narrow.bmp", test::Bitmap24(test::MakeFilled(2, 2, kWhite)));
    const std::string low = dir_.Write("low.bmp", test::Bitmap24(test::MakeFilled(3, 1, kWhite)));
    struct Case { std::string mask; std::string err; };
    for (const Case& c : {Case{empty, "Cannot load the mask\n"}, Case{narrow, "Mask dimensions differ from image\n"},
                          Case{low, "Mask dimensions differ from image\n"}}) {
        const TRun run = Run({"-m", c.mask, imageFile_});
        EXPECT_EQ(run.exit, 0);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, Encoded(nullptr, {cmRGB, osPlainText, 32, false}));
    }
}

TEST_F(CliTest, UsageErrorsExitTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {},
             {"-s", "pascal", imageFile_},
             {"--no-such-option", imageFile_},
             {imageFile_, "extra"},
             {"-o", "", imageFile_}, // an unset shell variable
             {"--output=", imageFile_}}) {
        const TRun run = Run(args);
        EXPECT_EQ(run.exit, 2);
        EXPECT_NE(run.err.find("usage: vellomar-convert"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    const TRun help = Run({"--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.out.find("--pixels-per-line"), std::string::npos);
}

TEST_F(CliTest, AFailedWriteIsReportedAndNeverASuccess) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const TRun toFile = Run({"-o", "/dev/full", imageFile_});
    EXPECT_EQ(toFile.exit, 1);
    EXPECT_EQ(toFile.err, "Cannot write output file\n");

    const std::string command = Quote(VELLOMAR_CONVERT) + " " + Quote(imageFile_) + " >/dev/full 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "standard output on a full disk";
}

TEST_F(CliTest, AFailedWriteLeavesTheTargetAsItWas) {
    // A file size limit makes writes fail part-way, like a disk filling up, without needing root.
    const test::TTempDir out;
    const std::string big = dir_.Write("big.bmp", test::Bitmap24(test::MakeFilled(64, 64, kWhite)));
    const fs::path created = out.Path() / "new.txt";
    const fs::path existing = out.Path() / "old.txt";
    std::ofstream(existing) << "old";
    const std::string limit = "trap '' XFSZ; ulimit -f 1; exec ";
    for (const fs::path& target : {created, existing}) {
        const std::string command = "sh -c " + Quote(limit + Quote(VELLOMAR_CONVERT) + " -o " +
                                                      Quote(target.string()) + " " + Quote(big)) + " 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << target;
    }
    EXPECT_EQ(test::ReadFileBytes(existing), "old");
    EXPECT_EQ(test::FileNames(out.Path()), std::vector<std::string>{"old.txt"});
}

TEST_F(CliTest, AFullDiskLeavesTheTargetAsItWas) {
    test::TSmallDisk disk(64);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    const std::string big = dir_.Write("big.bmp", test::Bitmap24(test::MakeFilled(128, 128, kWhite)));
    const fs::path target = disk.Path() / "old.txt";
    const std::string old(20000, 'z');
    std::ofstream(target) << old;
    const TRun run = Run({"-o", target.string(), big});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "Cannot write output file\n");
    EXPECT_EQ(test::ReadFileBytes(target), old);
    EXPECT_EQ(test::FileNames(disk.Path()), std::vector<std::string>{"old.txt"});
}

// Stops the converter as soon as a hidden file in folder holds some bytes, so that what is done
// to it next lands mid-write. False when it ended before.
bool StopMidWrite(pid_t pid, const fs::path& folder) {
    bool caught = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!caught && std::chrono::steady_clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::error_code ec;
            if (entry.path().filename().string().starts_with(".") && fs::file_size(entry.path(), ec) > 0 && !ec)
                caught = kill(pid, SIGSTOP) == 0;
        }
        if (!caught)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return caught;
}

// Starts the converter on picture with the output target, after inChild has prepared its process.
pid_t StartConversion(const fs::path& target, const std::string& picture, const std::function<void()>& inChild) {
    const pid_t pid = fork();
    if (pid == 0) {
        inChild();
        execl(VELLOMAR_CONVERT, VELLOMAR_CONVERT, "-o", target.c_str(), picture.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Sends the converter signal mid-write. False when it ended before.
bool SignalMidWrite(pid_t pid, const fs::path& folder, int signal) {
    if (!StopMidWrite(pid, folder))
        return false;
    kill(pid, signal);
    kill(pid, SIGCONT);
    return true;
}

// Every signal that ends the converter by default and can be caught removes its hidden file, and
// the target stays as it was. SIGXFSZ comes from a file-size limit, as a shell's ulimit -f sets it.
TEST_F(CliTest, ASignalWhileWritingLeavesTheTargetAsItWasAndNothingBeside) {
    // Large enough that the writing lasts well beyond the moment its hidden file shows up.
    const std::string big = dir_.Write("big.bmp", test::Bitmap24(test::MakeFilled(2048, 2048, kWhite)));
    for (int sent : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU, SIGXFSZ}) {
        SCOPED_TRACE(strsignal(sent));
        const test::TTempDir out;
        const fs::path target = out.Path() / "old.txt";
        std::ofstream(target) << "old";
        const pid_t pid = StartConversion(target, big, [sent] {
            // As from a terminal: a test run in the background starts with SIGINT and SIGQUIT
            // ignored. No core files from the signals whose default action writes one.
            std::signal(sent, SIG_DFL);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            if (sent == SIGXFSZ) {
                const rlimit smallFiles{1 << 20, 1 << 20};
                setrlimit(RLIMIT_FSIZE, &smallFiles);
            }
        });
        ASSERT_GE(pid, 0);
        if (sent != SIGXFSZ) { // the limit raises that one by itself
            ASSERT_TRUE(SignalMidWrite(pid, out.Path(), sent)) << "the converter ended before the signal";
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sent) << status;
        EXPECT_EQ(test::ReadFileBytes(target), "old");
        EXPECT_EQ(test::FileNames(out.Path()), std::vector<std::string>{"old.txt"});
    }
}

// A bitmap's rows are read while the text is written: a picture cut short by then ends the
// conversion as a picture cut short before it began, and the target stays as it was. Rows are read
// from the end of a top-down file first. The picture's text (37 MB) is twice what the encoder's
// workers hold at a time at most, so rows are still to be read when the converter is stopped.
TEST_F(CliTest, APictureCutShortWhileConvertedLeavesTheTargetAsItWas) {
    const fs::path err = dir_.Path() / "stderr";
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const test::TBytes bytes = test::Bitmap24(test::MakeFilled(2048, 2048, kWhite), topDown);
        const std::string picture = dir_.Write("big.bmp", bytes);
        const test::TTempDir out;
        const fs::path target = out.Path() / "old.txt";
        std::ofstream(target) << "old";
        const pid_t pid = StartConversion(target, picture, [&err] { std::freopen(err.c_str(), "w", stderr); });
        ASSERT_GE(pid, 0);
        ASSERT_TRUE(StopMidWrite(pid, out.Path())) << "the converter ended before the picture was cut";
        fs::resize_file(picture, 1000); // the headers and a few rows
        kill(pid, SIGCONT);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(test::ReadFileBytes(err), "Bitmap image is not valid.\n");
        EXPECT_EQ(test::ReadFileBytes(target), "old");
        EXPECT_EQ(test::FileNames(out.Path()), std::vector<std::string>{"old.txt"});
    }
}

// A link that leads nowhere is refused, as the window's Save refuses it: replacing it would turn
// the link into a plain file, and creating what it names could write wherever it was set to point.
TEST_F(CliTest, AnOutputLinkThatLeadsNowhereIsRefused) {
    const fs::path link = dir_.Path() / "dangling.txt";
    fs::create_symlink(dir_.Path() / "missing.txt", link);
    const TRun run = Run({"-o", link.string(), imageFile_});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "Cannot create output file\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(dir_.Path() / "missing.txt"));
}

// A 1 KB picture of one row of 2^26 pixels, all on one line of 268 MB: the line goes out in pieces,
// so the converter needs little beyond the picture's 192 MiB.
TEST_F(CliTest, ALineOfAWholeWideRowIsNeverHeldWhole) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a limit on the address space and AddressSanitizer do not mix";
#endif
    const std::string wide = dir_.Write("wide.bmp", test::RunLengthBomb(1 << 26, 1));
    const TRun run = Run({"-p", "2147483647", "-o", "/dev/null", wide}, "ulimit -v 524288; ");
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.err, "");
}

TEST_F(CliTest, AReadOnlyTargetIsNotTouched) {
    const fs::path target = dir_.Path() / "locked.txt";
    std::ofstream(target) << "keep";
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root writes through read-only bits, so run as an unprivileged user where we are root.
    const std::string prefix = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    if (!prefix.empty() && std::system("command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "no setpriv to drop root";
    const TRun run = Run({"-o", target.string(), imageFile_}, prefix);
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "Cannot create output file\n");
    EXPECT_EQ(test::ReadFileBytes(target), "keep");
}

std::string WriteText(const test::TTempDir& dir, const std::string& name, const std::string& text) {
    return dir.Write(name, test::TBytes(text.begin(), text.end()));
}

// --extract: the texture of a text, as a PNG decoded again with the library's own decoder.
struct TDecodedPng {
    int Exit = -1;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint8_t ColourType = 0;
    std::vector<std::uint8_t> Bytes; // the file's own samples, top row first
};

TDecodedPng DecodePng(const std::string& bytes) {
    TDecodedPng png;
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
    spng_ihdr header{};
    std::size_t length = 0;
    if (spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0 || spng_get_ihdr(ctx.get(), &header) != 0 ||
        spng_decoded_image_size(ctx.get(), SPNG_FMT_PNG, &length) != 0)
        return png;
    png.Bytes.resize(length);
    if (spng_decode_image(ctx.get(), png.Bytes.data(), length, SPNG_FMT_PNG, 0) != 0)
        return png;
    png.Width = header.width;
    png.Height = header.height;
    png.ColourType = header.color_type;
    return png;
}

// The samples a PNG of the converted picture holds, top row first: the encoder's values, split.
std::vector<std::uint8_t> ExpectedSamples(const TRasterImage& image, const TRasterImage* mask, TColorMode mode) {
    const int components = ComponentCount(mode, mask != nullptr);
    std::vector<std::uint8_t> samples;
    for (std::int32_t y = 0; y < image.Height(); ++y)
        for (std::int32_t x = 0; x < image.Width(); ++x)
            for (int c = components - 1; c >= 0; --c)
                samples.push_back(static_cast<std::uint8_t>(PixelValue(image, mask, mode, x, y) >> (8 * c)));
    return samples;
}

TEST_F(CliTest, ExtractWritesTheTextsTextureAsAPng) {
    struct Case { std::vector<std::string> convert; bool masked; TColorMode mode; std::uint8_t colourType; };
    const Case cases[] = {
        {{"-g"}, false, cmGrayscale, SPNG_COLOR_TYPE_GRAYSCALE},
        {{"-g", "-s", "c", "-m", maskFile_}, true, cmGrayscale, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA},
        {{"-s", "x3dv", "-u", "-p", "2"}, false, cmRGB, SPNG_COLOR_TYPE_TRUECOLOR},
        {{"-s", "x3d", "--pad", "-m", maskFile_}, true, cmRGB, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA},
        {{"-s", "x3dj", "-m", maskFile_}, true, cmRGB, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA},
        {{"-s", "vrml", "-m", maskFile_}, true, cmRGB, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA},
    };
    const std::string text = (dir_.Path() / "texture.txt").string();
    const std::string png = (dir_.Path() / "texture.png").string();
    for (const Case& c : cases) {
        std::vector<std::string> args = c.convert;
        args.insert(args.end(), {"-o", text, imageFile_});
        ASSERT_EQ(Run(args).exit, 0);
        const TRun run = Run({"--extract", text, "-o", png});
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");
        const TDecodedPng decoded = DecodePng(test::ReadFileBytes(png));
        EXPECT_EQ(decoded.Width, 3u);
        EXPECT_EQ(decoded.Height, 2u);
        EXPECT_EQ(decoded.ColourType, c.colourType) << c.convert.back();
        EXPECT_EQ(decoded.Bytes, ExpectedSamples(image_, c.masked ? &mask_ : nullptr, c.mode)) << c.convert.back();
    }
    // Standard output without -o, or with -o -: the same file.
    const std::string bytes = test::ReadFileBytes(png);
    EXPECT_EQ(Run({"--extract", text}).out, bytes);
    EXPECT_EQ(Run({"-o", "-", "--extract", text}).out, bytes);
}

TEST_F(CliTest, ExtractPicksTheTextureNamed) {
    const std::string scene = WriteText(dir_, "two.wrl", "#VRML V2.0 utf8\nDEF A PixelTexture { image 1 1 1 0x10 }\n"
                                                   "DEF B PixelTexture { image 1 1 1 0x20 }\n");
    EXPECT_EQ(DecodePng(Run({"--extract", scene}).out).Bytes, (std::vector<std::uint8_t>{0x10}));
    EXPECT_EQ(DecodePng(Run({"--extract", scene, "--def", "B"}).out).Bytes, (std::vector<std::uint8_t>{0x20}));
    const TRun missing = Run({"--extract", scene, "--def", "C"});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_EQ(missing.err, "No PixelTexture named \"C\"\n");
    EXPECT_EQ(missing.out, "");
}

TEST_F(CliTest, ExtractFailuresLeaveTheTargetAlone) {
    const fs::path target = dir_.Path() / "old.png";
    std::ofstream(target) << "old";
    const std::string broken = WriteText(dir_, "broken.txt", "image 2 1 3\n0xff0000 0x1000000\n");
    const std::string empty = WriteText(dir_, "empty.wrl", "Shape { appearance Appearance { texture PixelTexture {} } }");
    const std::string missing = (dir_.Path() / "missing.txt").string();
    struct Case { std::string input; std::string err; };
    const Case cases[] = {
        {broken, "Line 2, column 10: 0x1000000 is out of range for 3 components (at most 0xffffff)\n"},
        {empty, "The texture has no pixels (0 x 0): a PNG picture needs at least one\n"},
        {missing, "Cannot open file " + missing + ".\n"},
        {target.string(), "Output file is the input text\n"},
    };
    for (const Case& c : cases) {
        const TRun run = Run({"--extract", c.input, "-o", target.string()});
        EXPECT_EQ(run.exit, 1) << c.input;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(test::ReadFileBytes(target), "old");
    }
    EXPECT_EQ(test::FileNames(dir_.Path()), (std::vector<std::string>{"broken.txt", "empty.wrl", "image.bmp",
                                                                       "mask.bmp", "old.png", "stderr", "stdout"}));
}

TEST_F(CliTest, ExtractTakesNoConversionOptions) {
    const std::string text = WriteText(dir_, "t.txt", "1 1 1 0");
    const std::vector<std::vector<std::string>> misuses = {
        {"--extract", text, imageFile_}, {"--extract", text, "-g"}, {"--extract", text, "-s", "c"},
        {"--def", "A", imageFile_},      {},
    };
    for (const auto& args : misuses) {
        const TRun run = Run(args);
        EXPECT_EQ(run.exit, 2) << (args.empty() ? "no arguments" : args.back());
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace vellomar
