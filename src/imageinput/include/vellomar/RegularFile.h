#pragma once

#include <cstddef>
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

// Reads up to size bytes at offset without moving the file's position, so that several threads
// can read one file at once. Returns the bytes read, fewer only where the file ends, or -1 when
// the system reports an error.
std::int64_t ReadFileAt(std::FILE* file, std::uint64_t offset, std::uint8_t* dst, std::size_t size);

} // namespace vellomar
