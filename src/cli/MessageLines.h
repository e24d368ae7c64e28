#pragma once

#include <string>
#include <string_view>

namespace vellomar {

// The text with every control character written as an escape (\n, \t, \x1b...), so that a file
// name can neither split a message line nor send sequences to the terminal. Control characters
// beyond ASCII, as UTF-8 byte pairs, are escaped byte by byte; a backslash stays as it is.
std::string EscapeControlCharacters(std::string_view text);

// Writes one message line to standard error, escaped.
void PrintMessage(std::string_view text);

} // namespace vellomar
