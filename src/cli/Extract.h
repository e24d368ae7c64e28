#pragma once

#include <string>

namespace vellomar {

struct TExtractArguments {
    std::string Text;    // the file holding the SFImage text
    std::string DefName; // the texture's DEF name; empty: the first texture
    std::string Output;  // the PNG file, or the name of standard output
    bool Durable = false;
};

// Reads the texture of the text and writes it as a PNG picture. Returns the exit status: 0 when
// written, 1 after the one message line of a failure.
int Extract(const TExtractArguments& args);

} // namespace vellomar
