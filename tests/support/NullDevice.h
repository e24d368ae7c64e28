#pragma once

namespace vellomar::test {

// The device that takes any bytes and keeps none: a name that is not a regular file on every
// platform.
#ifdef _WIN32
inline constexpr char kNullDevice[] = "NUL";
#else
inline constexpr char kNullDevice[] = "/dev/null";
#endif

} // namespace vellomar::test
