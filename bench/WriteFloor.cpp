// The least any converter of ours must spend on its output: it makes BYTES bytes in its own memory,
// block by block, writes them into a new file beside TARGET and renames that over TARGET, as the
// converter does. Nothing is computed beyond filling the block, so the time is the kernel's: the
// writes into the page cache, the new file's allocation and the rename. Unlike a copy of a file,
// which the kernel can do without the bytes passing through the program, every byte here crosses
// from user memory, as the converter's text must. With --write-out each block is started on its
// way to the disk once written, as the converter does, so that the rename, which makes the file
// system write the new file out, finds little left to do.
// Usage: write_floor [--write-out] BYTES TARGET [BLOCK_BYTES]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool writeOut = argc > 1 && std::strcmp(argv[1], "--write-out") == 0;
    if (writeOut) {
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: write_floor [--write-out] BYTES TARGET [BLOCK_BYTES]\n");
        return 2;
    }
    const unsigned long long total = std::strtoull(argv[1], nullptr, 10);
    const std::string target = argv[2];
    const std::size_t block = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : std::size_t{1} << 20;
    if (block == 0) {
        std::fprintf(stderr, "write_floor: the block size is 0\n");
        return 2;
    }

    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        std::perror("write_floor: mkstemp");
        return 1;
    }
    const auto buffer = std::make_unique<char[]>(block);
    bool ok = true;
    for (unsigned long long left = total, round = 0; ok && left > 0; ++round) {
        const std::size_t n = left < block ? static_cast<std::size_t>(left) : block;
        std::memset(buffer.get(), '0' + static_cast<int>(round % 10), n); // made here, every block
        ok = WriteAll(fd, buffer.get(), n);
        if (writeOut)
            sync_file_range(fd, static_cast<off_t>(total - left), static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
        left -= n;
    }
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::perror("write_floor");
        unlink(temporary.c_str());
        return 1;
    }
    return 0;
}
