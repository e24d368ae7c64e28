#pragma once

namespace vellomar {

// Puts standard output and standard error in binary mode where the C library has a text mode
// (Windows), so the converter writes the same bytes everywhere: text mode would turn the CR LF
// of every output line into CR CR LF.
void UseBinaryStandardStreams();

} // namespace vellomar
