/*
 * Builds the hidden-name prefix from target's file name and an optional tag, in target's folder or
 * in folder.
 */
#include "HiddenName.h"

#include <filesystem>

namespace vellomar {

std::string HiddenPrefix(const std::string& target, std::string_view tag, const std::string& folder) {
    constexpr std::size_t kKeptNameBytes = 200;
    namespace fs = std::filesystem;
    const fs::path path(target);
    std::string name = path.filename().string();
    if (name.size() > kKeptNameBytes) {
        std::size_t cut = kKeptNameBytes;
        // Stepping back over continuation bytes (10xxxxxx) leaves name[cut] at the first byte of a
        // character, so the resize keeps only whole characters: with a 2-byte character starting
        // at byte 199, cut becomes 199.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) // a continuation byte
            --cut;
        name.resize(cut);
    }
    std::string hidden = std::string(".").append(name).append(".");
    if (!tag.empty())
        hidden.append(tag).append(".");
    return ((folder.empty() ? path.parent_path() : fs::path(folder)) / hidden).string();
}

} // namespace vellomar
