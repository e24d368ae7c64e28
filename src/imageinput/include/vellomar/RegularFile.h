#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vellomar {

// Opens the name for reading only when it is a regular file, setting size to its length; null
// otherwise. A pipe with no writer would block a plain open forever, so the open does not wait,
// and the check is made on what was opened. Folders, devices and pipes have no length to check a
// header's sizes against, and a pipe might never end. The picture loader and the reader of texture
// texts open their files through this.
std::FILE* OpenRegularFile(const std::string& fileName, std::uint64_t& size);

} // namespace vellomar
