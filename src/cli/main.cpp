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
#include "vellomar/MaskLoading.h"
#include "vellomar/Messages.h"
#include "vellomar/PictureLoading.h"
#include "vellomar/RasterImage.h"

#include "StandardStreams.h"

namespace {

using namespace vellomar;

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Message boxes become one line each on standard error.
class TStderrMessages : public IMessageBox {
public:
    int MessageBox(const std::string& text, const std::string&, int) override {
        PrintMessage(text);
        return 0;
    }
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

TOutputStyle StyleOf(const std::string& name) {
    if (name == "c")
        return osCSource;
    if (name == "vrml")
        return osVRMLBox;
    if (name == "x3dv")
        return osX3DClassic;
    if (name == "x3d")
        return osX3DXML;
    return osPlainText;
}

int Convert(const TArguments& args) {
    TStderrMessages messages;
    if (const auto clash = OutputOverwritesInput(args.output, args.image, args.mask)) {
        PrintMessage(*clash);
        return kExitFailure;
    }
    const TRasterImage image = LoadPictureFile(args.image);
    if (image.Empty()) {
        messages.MessageBox(kCannotLoadPicture, kErrorCaption, kErrorFlags);
        return kExitFailure;
    }
    std::optional<TRasterImage> mask;
    if (MaskWanted(args.mask, true))
        mask = LoadMask(args.mask, image, messages);

    const TConvertOptions options{args.grayscale ? cmGrayscale : cmRGB, StyleOf(args.style),
                                  ReadPixelsPerLine(args.pixelsPerLine), args.uppercase, args.pad};

    TOutputTarget output;
    if (!output.Open(args.output)) {
        messages.MessageBox(kCannotCreateOutput, kErrorCaption, kErrorFlags);
        return kExitFailure;
    }
    if (!output.Write(image, mask ? &*mask : nullptr, options, args.fsync)) {
        messages.MessageBox(kCannotWriteOutput, kErrorCaption, kErrorFlags);
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

int main(int argc, char** argv) {
    vellomar::UseBinaryStandardStreams();
    TArguments args;
    CLI::App app{"Converts a picture (bitmap, PNG or JPEG) into the text of a VRML97 PixelTexture image field.",
                 "vellomar-convert"};
    app.set_version_flag("-V,--version", "vellomar-convert " VELLOMAR_VERSION);
    app.add_option("IMAGE", args.image, "picture file to convert: bitmap, PNG or JPEG")->required();
    app.add_option("-m,--mask", args.mask, "mask picture; its own alpha, or else its brightness, becomes alpha");
    app.add_flag("-g,--grayscale", args.grayscale, "grey levels instead of colour");
    app.add_option("-s,--style", args.style,
                   "output style (default plain); x3dv and x3d are X3D scenes in the classic and XML encodings")
        ->check(CLI::IsMember({"plain", "c", "vrml", "x3dv", "x3d"}));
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

    // "--name=" with nothing after it is an empty value; the parser would take the next argument
    // instead, so hand it the two-argument form.
    std::vector<std::string> words;
    for (int i = argc - 1; i > 0; --i) {
        std::string word = argv[i];
        if (word.size() > 3 && word.starts_with("--") && word.back() == '=' &&
            word.find('=') == word.size() - 1) {
            words.emplace_back();
            word.pop_back();
        }
        words.push_back(std::move(word));
    }

    try {
        app.parse(words);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        vellomar::PrintMessage(e.what()); // it may quote an argument
        std::cerr << "usage: vellomar-convert [-m FILE] [-g] [-s plain|c|vrml|x3dv|x3d] [-p N] [-u] [--pad] [-o FILE] [--fsync] IMAGE\n"
                  << "Run with --help for more information.\n";
        return kExitUsage;
    }

    try {
        return Convert(args);
    } catch (...) {
        vellomar::PrintMessage(vellomar::ErrorDisplayText(vellomar::FailureMessage(std::current_exception())));
    }
    return kExitFailure;
}
