// RunConvert of a 4096 x 4096 colour picture into the real text view, offscreen, against the view's
// own floor: setPlainText of the same text. Then Save of that text against one fwrite of its bytes,
// without and with the final flush to the disk.
// Each benchmark reports the process's peak memory; run one per process to compare them
// (bench/window_benchmark.sh does).
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPlainTextEdit>

#include "Application.h"
#include "BitmapWriter.h"
#include "FormMain.h"
#include "LineVector.h"
#include "MemoOutputLines.h"
#include "OutputFile.h"
#include "vellomar/ImageFieldWriter.h"

namespace {

using namespace vellomar;

constexpr int kSide = 4096;
const TConvertOptions kOptions{cmRGB, osPlainText, 32, false};

// The memory the process holds now, in bytes.
double ResidentBytes() {
    long pages = 0;
    long resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    if (statm != nullptr)
        std::fclose(statm);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct TFixture {
    test::TTempDir dir;
    TRasterImage picture{kSide, kSide};
    std::string file;

    TFixture() {
        std::uint32_t seed = 12345;
        for (int y = 0; y < kSide; ++y) {
            std::uint8_t* row = picture.Row(y);
            for (std::size_t i = 0; i < picture.RowBytes(); ++i) {
                seed = seed * 1664525u + 1013904223u;
                row[i] = static_cast<std::uint8_t>(seed >> 24);
            }
        }
        file = dir.Write("large.bmp", test::Bitmap24(picture));
    }

    // The conversion's text as one string, each line followed by a line feed.
    std::string Text() const {
        test::TJoinedLines join;
        TImageFieldWriter::Write(picture, nullptr, kOptions, join);
        return std::move(join.Text);
    }
};

TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

void BM_RunConvert(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state)
        FormMain->RunConvert(QString::fromStdString(f.file), {}, false, kOptions);
    state.counters["blocks"] = FormMain->MemoOutput->document()->blockCount();
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

void BM_SetPlainTextFloor(benchmark::State& state) {
    QString text = QString::fromLatin1(Fixture().Text());
    for (auto _ : state)
        FormMain->MemoOutput->setPlainText(text);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

void BM_Save(benchmark::State& state) {
    const bool flushToDisk = state.range(0) != 0;
    TFixture& f = Fixture();
    FormMain->RunConvert(QString::fromStdString(f.file), {}, false, kOptions);
    const QString target = QString::fromStdString((f.dir.Path() / "saved.txt").string());
    for (auto _ : state)
        if (WriteOutputFile(target, *FormMain->MemoOutput->document(), flushToDisk) != TSaveResult::Saved)
            state.SkipWithError("save failed");
}

// The bytes Save writes, with CR LF, as one string.
std::string SavedBytes(const TFixture& f) {
    const std::string text = f.Text();
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 40);
    for (char c : text) {
        if (c == '\n')
            bytes.push_back('\r');
        bytes.push_back(c);
    }
    return bytes;
}

void BM_FwriteFloor(benchmark::State& state) {
    TFixture& f = Fixture();
    const std::string bytes = SavedBytes(f);
    const std::string target = (f.dir.Path() / "fwrite.txt").string();
    for (auto _ : state) {
        std::FILE* out = std::fopen(target.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

// What the view costs a line: lines of a given width appended as Convert appends them, then shown
// and drawn, against the memory held before. Its peak is the process's, so run one per process.
void BM_ViewMemoryPerLine(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const std::string line(static_cast<std::size_t>(state.range(1)), '0');
    QPlainTextEdit& view = *FormMain->MemoOutput;
    double grown = 0;
    for (auto _ : state) {
        view.clear();
        const double before = ResidentBytes();
        {
            TMemoOutputLines sink(view);
            for (std::size_t i = 0; i < lines; ++i)
                sink.Add(line);
        }
        view.repaint();
        QCoreApplication::processEvents();
        grown = ResidentBytes() - before;
    }
    state.counters["bytes_per_line"] = grown / static_cast<double>(lines);
    state.counters["bytes_per_character"] = grown / static_cast<double>(lines * (line.size() + 1));
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

// What the flush to the disk adds on its own: fsync of a freshly written file of those bytes.
void BM_FsyncCost(benchmark::State& state) {
    TFixture& f = Fixture();
    const std::string bytes = SavedBytes(f);
    const std::string target = (f.dir.Path() / "fsync.txt").string();
    for (auto _ : state) {
        state.PauseTiming();
        std::FILE* out = std::fopen(target.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fflush(out);
        state.ResumeTiming();
        if (fsync(fileno(out)) != 0)
            state.SkipWithError("fsync failed");
        state.PauseTiming();
        std::fclose(out);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_RunConvert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SetPlainTextFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Save)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FwriteFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FsyncCost)->Unit(benchmark::kMillisecond)->Iterations(5);
// Lines of one value (the shortest a conversion writes), of 32 values, and one line at the limit.
BENCHMARK(BM_ViewMemoryPerLine)
    ->ArgNames({"lines", "width"})
    ->Args({1 << 20, 4})
    ->Args({1 << 18, 288})
    ->Args({1, 1 << 20})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm(FormMain);
    FormMain->show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
