#pragma once

// The memory a benchmark run takes at its peak, from the process's high-water mark (Linux).
#include <malloc.h>

#include <fstream>
#include <string>

// Memory taken above what was resident before, at the peak of one run. Freed memory is given back
// to the system first, so a run cannot reuse pages that earlier ones left resident unseen.
class TPeakMemory {
public:
    TPeakMemory() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5"; // resets the high-water mark
        before_ = Read("VmRSS:");
    }
    double MiB() const { return static_cast<double>(Read("VmHWM:") - before_) / 1024.0; }

private:
    static long Read(const std::string& field) {
        std::ifstream status("/proc/self/status");
        for (std::string word; status >> word;)
            if (word == field) {
                long kib = 0;
                status >> kib;
                return kib;
            }
        return 0;
    }
    long before_ = 0;
};

