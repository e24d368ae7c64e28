// vellomar-convert: the window's conversion from a shell. Same loader, same encoder, and the bytes
// the window's Save writes for an unedited conversion.
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "MessageLines.h"
#include "OutputTarget.h"
#include "vellomar/Exception.h"
#include "vellomar/InputPictures.h"
#include "vellomar/MessageBox.h"
#include "vellomar/OutputStyles.h"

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
};

int Convert(const TArguments& args) {
    TStderrMessages messages;
    if (const auto clash = OutputOverwritesInput(args.output, args.image, args.mask)) {
        PrintMessage(*clash);
        return kExitFailure;
    }
    // A mask named is a mask wanted: the option is the converter's Use Mask.
    const std::optional<TInputPictures> pictures = LoadInputPictures({args.image, args.mask, true}, messages);
    if (!pictures)
        return kExitFailure;

    const TConvertOptions options{args.grayscale ? cmGrayscale : cmRGB, StyleNamed(args.style).value_or(osPlainText),
                                  ReadPixelsPerLine(args.pixelsPerLine), args.uppercase, args.pad};
    TOutputTarget output;
    if (!output.Open(args.output)) {
        ShowError(messages, kCannotCreateOutput);
        return kExitFailure;
    }
    if (!output.Write(pictures->Image, pictures->Mask ? &*pictures->Mask : nullptr, options, args.fsync)) {
        ShowError(messages, kCannotWriteOutput);
        return kExitFailure;
    }
    return kExitOk;
}

void AddOptions(CLI::App& app, TArguments& args) {
    app.set_version_flag("-V,--version", "vellomar-convert " VELLOMAR_VERSION);
    app.add_option("IMAGE", args.image, "picture file to convert: bitmap, PNG or JPEG")->required();
    app.add_option("-m,--mask", args.mask, "mask picture; its own alpha, or else its brightness, becomes alpha");
    app.add_flag("-g,--grayscale", args.grayscale, "grey levels instead of colour");
    std::vector<std::string> styles;
    for (const TStyleRow& row : kOutputStyles)
        styles.emplace_back(row.Name);
    app.add_option("-s,--style", args.style,
                   "output style (default plain); x3dv and x3d are X3D scenes in the classic and XML encodings")
        ->check(CLI::IsMember(styles));
    app.add_option("-p,--pixels-per-line", args.pixelsPerLine,
                   "maximum values per line, read as the window reads its field (default 32)");
    app.add_flag("-u,--uppercase", args.uppercase, "upper-case hexadecimal");
    app.add_flag("--pad", args.pad, "two hexadecimal digits per component in every pixel value");
    app.add_option("-o,--output", args.output,
                   "write to FILE instead of standard output (-); an existing FILE is replaced only once "
                   "the new text is complete")
        ->type_name("FILE")
        ->check([](const std::string& name) { return name.empty() ? std::string("the file name is empty") : ""; });
    app.add_flag("--fsync", args.fsync, "flush the output FILE to the disk before ending");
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
              << "Run with --help for more information.\n";
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    UseBinaryStandardStreams();
    TArguments args;
    CLI::App app{"Converts a picture (bitmap, PNG or JPEG) into the text of a VRML97 PixelTexture image field.",
                 "vellomar-convert"};
    AddOptions(app, args);
    std::vector<std::string> words = ParserWords(argc, argv);
    try {
        app.parse(words);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return ReportUsageError(e);
    }

    try {
        return Convert(args);
    } catch (...) {
        PrintMessage(ErrorDisplayText(FailureMessage(std::current_exception())));
    }
    return kExitFailure;
}
