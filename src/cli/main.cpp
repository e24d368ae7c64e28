// vellomar-convert: the window's conversion from a shell. Same loader, same encoder, and the bytes
// the window's Save writes for an unedited conversion.
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "Extract.h"
#include "MessageLines.h"
#include "OutputTarget.h"
#include "vellomar/Exception.h"
#include "vellomar/InputPictures.h"
#include "vellomar/MessageBox.h"
#include "vellomar/OutputStyles.h"
#include "vellomar/PictureLoading.h"

#include "StandardStreams.h"

namespace {

using namespace vellomar;

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Messages become one line each on standard error; the converter shows no pictures.
class TStderrMessages : public IPictureView {
public:
    int ShowMessage(const std::string& text, const std::string&, int) override {
        PrintMessage(text);
        return kBoxResultOk;
    }
    void ShowPicture(const TRasterImage&) override {}
    void ShowMask(const TRasterImage&) override {}
};

struct TArguments {
    std::string image;
    std::string mask;
    bool grayscale = false;
    std::string style = "plain";
    std::string pixelsPerLine = "32";
    bool uppercase = false;
    bool pad = false;
    std::string output = kStandardOutputName;
    bool fsync = false;
    std::string extract;
    std::string defName;
};

int Convert(const TArguments& args) {
    TStderrMessages messages;
    if (const auto clash = OutputOverwritesInput(args.output, args.image, args.mask)) {
        PrintMessage(*clash);
        return kExitFailure;
    }
    // A mask named is a mask wanted: the option is the converter's Use Mask. The picture's rows
    // flow from its file while the text is written, where its format allows.
    const std::optional<TInputRows> pictures = OpenInputRows({args.image, args.mask, true}, messages);
    if (!pictures)
        return kExitFailure;

    const TConvertOptions options{args.grayscale ? cmGrayscale : cmRGB, StyleNamed(args.style).value_or(osPlainText),
                                  ReadPixelsPerLine(args.pixelsPerLine), args.uppercase, args.pad};
    TOutputTarget output;
    if (!output.Open(args.output)) {
        ShowError(messages, kCannotCreateOutput);
        return kExitFailure;
    }
    if (!output.Write(*pictures->Image, pictures->Mask ? &*pictures->Mask : nullptr, options, args.fsync)) {
        ShowError(messages, kCannotWriteOutput);
        return kExitFailure;
    }
    return kExitOk;
}

void AddOptions(CLI::App& app, TArguments& args) {
    app.set_version_flag("-V,--version", "vellomar-convert " VELLOMAR_VERSION);
    const auto notEmpty = [](const std::string& name) {
        return name.empty() ? std::string("the file name is empty") : std::string();
    };
    app.add_option("IMAGE", args.image, "picture file to convert: " + ReadableFormats())->type_name("FILE");
#if VELLOMAR_WITH_PNG_JPEG
    app.add_option("-m,--mask", args.mask, "mask picture; its own alpha, or else its brightness, becomes alpha")
#else
    // No bitmap brings an alpha of its own.
    app.add_option("-m,--mask", args.mask, "mask picture; its brightness becomes alpha")
#endif
        ->type_name("FILE");
    app.add_flag("-g,--grayscale", args.grayscale, "grey levels instead of colour");
    std::vector<std::string> styles;
    for (const TStyleRow& row : kOutputStyles)
        styles.emplace_back(row.Name);
    app.add_option("-s,--style", args.style,
                   "output style (default plain); x3dv, x3d and x3dj are X3D scenes in the classic, XML and JSON "
                   "encodings")
        ->type_name("STYLE")
        ->check(CLI::IsMember(styles));
    app.add_option("-p,--pixels-per-line", args.pixelsPerLine,
                   "maximum values per line, read as the window reads its field (default 32)");
    app.add_flag("-u,--uppercase", args.uppercase, "upper-case hexadecimal");
    app.add_flag("--pad", args.pad, "two hexadecimal digits per component in every pixel value");
    app.add_option("-o,--output", args.output,
                   "write to FILE instead of standard output (-); an existing FILE is replaced only once "
                   "the new text or picture is complete")
        ->type_name("FILE")
        ->check(notEmpty);
    app.add_flag("--fsync", args.fsync, "flush the output FILE to the disk before ending");
    app.add_option("--extract", args.extract,
                   "instead of converting: read the SFImage text in FILE (any style, a VRML97 or X3D scene) "
                   "and write its texture as a PNG picture")
        ->type_name("FILE")
        ->check(notEmpty);
    app.add_option("--def", args.defName, "with --extract: the texture of this DEF name, not the first")
        ->type_name("NAME");
}

// A conversion or a reading back, never both: the options of the one do not fit the other.
void CheckTask(const CLI::App& app, const TArguments& args) {
    if (args.image.empty() && args.extract.empty())
        throw CLI::RequiredError("IMAGE or --extract");
    if (args.extract.empty()) {
        if (app.count("--def") > 0)
            throw CLI::RequiresError("--def", "--extract");
        return;
    }
    for (const char* conversion : {"IMAGE", "--mask", "--grayscale", "--style", "--pixels-per-line", "--uppercase",
                                   "--pad"})
        if (app.count(conversion) > 0)
            throw CLI::ExcludesError(conversion, "--extract");
}

// The arguments as the parser's vector form takes them: last first, since it consumes them from
// the back. "--name=" with nothing after it is an empty value; the parser would take the next
// argument instead, so it gets the two-argument form.
std::vector<std::string> ParserWords(int argc, char** argv) {
    std::vector<std::string> words;
    for (int i = argc - 1; i > 0; --i) {
        std::string word = argv[i];
        if (word.size() > 3 && word.starts_with("--") && word.back() == '=' && word.find('=') == word.size() - 1) {
            words.emplace_back();
            word.pop_back();
        }
        words.push_back(std::move(word));
    }
    return words;
}

int ReportUsageError(const CLI::ParseError& error) {
    PrintMessage(error.what()); // it may quote an argument
    std::cerr << "usage: vellomar-convert [-m FILE] [-g] [-s " << StyleNames("|")
              << "] [-p N] [-u] [--pad] [-o FILE] [--fsync] IMAGE\n"
              << "       vellomar-convert --extract FILE [--def NAME] [-o PICTURE.png] [--fsync]\n"
              << "Run with --help for more information.\n";
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    UseBinaryStandardStreams();
    TArguments args;
    CLI::App app{"Converts a picture (" + ReadableFormats() + ") into the text of a VRML97 PixelTexture image field.",
                 "vellomar-convert"};
    AddOptions(app, args);
    std::vector<std::string> words = ParserWords(argc, argv);
    try {
        app.parse(words);
        CheckTask(app, args);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return ReportUsageError(e);
    }

    try {
        if (!args.extract.empty())
            return Extract({args.extract, args.defName, args.output, args.fsync});
        return Convert(args);
    } catch (...) {
        PrintMessage(ErrorDisplayText(FailureMessage(std::current_exception())));
    }
    return kExitFailure;
}
