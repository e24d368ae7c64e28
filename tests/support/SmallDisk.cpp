/*
 * Mounts a tmpfs of the requested size on the object's temporary folder, or records why it could
 * not; the destructor unmounts only a mount that succeeded.
 */
#include "SmallDisk.h"

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

namespace vellomar::test {

TSmallDisk::TSmallDisk(std::size_t kib) {
#ifdef _WIN32
    (void)kib;
    reason_ = "a small tmpfs needs Linux";
#else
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
#endif
}

TSmallDisk::~TSmallDisk() {
#ifndef _WIN32
    if (mounted_)
        umount2(Path().c_str(), MNT_DETACH);
#endif
}

} // namespace vellomar::test
