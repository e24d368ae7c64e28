#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "BitmapWriter.h"

namespace vellomar::test {

// A file system of a few KiB that fills up at once: a tmpfs mounted on a temporary folder, which
// only root may do (CI runs as root), and only on Linux. Where it cannot be mounted, Reason says
// why; tests skip then.
class TSmallDisk {
public:
    explicit TSmallDisk(std::size_t kib);
    ~TSmallDisk();
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Mounted() const noexcept { return mounted_; }
    const std::string& Reason() const noexcept { return reason_; }
    const std::filesystem::path& Path() const noexcept { return folder_.Path(); }

private:
    TTempDir folder_;
    bool mounted_ = false;
    std::string reason_;
};

} // namespace vellomar::test
