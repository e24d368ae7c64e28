#include "SmallDisk.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vellomar::test {

TSmallDisk::TSmallDisk(std::size_t kib) {
    if (geteuid() != 0) {
        reason_ = "mounting a small tmpfs needs root";
        return;
    }
    const std::string options = "size=" + std::to_string(kib) + "k";
    if (mount("tmpfs", Path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
        reason_ = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

TSmallDisk::~TSmallDisk() {
    if (mounted_)
        umount2(Path().c_str(), MNT_DETACH);
}

} // namespace vellomar::test
