#pragma once

// File names travel through the program as UTF-8 byte strings. On Windows they reach the system
// through this one conversion and its wide-character calls, so a name means the same file to the
// loader and to saving whatever the process's code page.
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX // keeps std::min and std::max usable after windows.h
#endif
#include <windows.h>

#include <string>

namespace vellomar::platform {

// Bytes that are not UTF-8 become U+FFFD, which names no file a user could have made from them.
inline std::wstring WideName(const std::string& name) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(), n);
    return wide;
}

} // namespace vellomar::platform

#endif
