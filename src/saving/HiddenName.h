#pragma once

#include <string>
#include <string_view>

namespace vellomar {

// The start of a hidden name for a file that stands in for target: "." and target's own name, then
// "." and tag when one is given, then "."; in target's folder, or in folder when one is given. A
// long name is shortened, so that a random suffix still fits the file system's limit of 255, and
// never inside a UTF-8 character: some file systems refuse a name that is not valid UTF-8.
std::string HiddenPrefix(const std::string& target, std::string_view tag = {}, const std::string& folder = {});

} // namespace vellomar
