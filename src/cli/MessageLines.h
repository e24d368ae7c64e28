#pragma once

#include <string>
#include <string_view>

namespace vellomar {

// The text with everything that could split a message line, reorder it or send sequences to the
// terminal written as an escape, so that a file name cannot: control characters (\n, \t, \x1b,
// and those beyond ASCII), the line and paragraph separators, the bidirectional controls, and
// every byte that is not part of well-formed UTF-8. Characters beyond ASCII are escaped byte by
// byte (\xe2\x80\xae); a backslash stays as it is.
std::string EscapeForTerminal(std::string_view text);

// Writes one message line to standard error, escaped.
void PrintMessage(std::string_view text);

} // namespace vellomar
