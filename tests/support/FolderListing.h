#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vellomar::test {

// The names in a folder, sorted: shows a file left behind, hidden ones included.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace vellomar::test
