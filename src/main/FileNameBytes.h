#pragma once

#include <string>

class QString;

namespace vellomar {

// A file name as the loader and the saving library take it: UTF-8 on Windows, where they widen it
// themselves; the file system's own encoding elsewhere.
std::string FileNameBytes(const QString& name);

} // namespace vellomar
