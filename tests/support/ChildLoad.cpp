/*
 * Measures one load in a forked child, so that the parent's memory does not count. The child notes
 * its resident size, runs load, catches Exception or std::bad_alloc, and writes "growth outcome"
 * down a pipe. The parent reads until the pipe closes, waits for the child, and splits the report
 * at its first space.
 */
#include "ChildLoad.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "vellomar/Exception.h"

namespace vellomar::test {
namespace {

// Resident memory now, from the kernel's page counts.
std::uint64_t ResidentBytes() {
    unsigned long long size = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%llu %llu", &size, &resident) != 2)
        std::_Exit(3);
    std::fclose(statm);
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::uint64_t PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, hence the factor 1024.
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

} // namespace

TChildLoad LoadInChild(const std::function<void()>& load) {
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork");
    if (child == 0) {
        close(channel[0]);
        const std::uint64_t start = ResidentBytes();
        std::string outcome = "loaded";
        try {
            load();
        } catch (const Exception& e) {
            outcome = e.Message;
        } catch (const std::bad_alloc&) {
            outcome = "out of memory";
        }
        const std::uint64_t peak = PeakResidentBytes();
        // Clamped at zero when the peak is below the starting resident size.
        const std::uint64_t growth = peak > start ? peak - start : 0;
        const std::string report = std::to_string(growth) + " " + outcome;
        const bool written = write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        std::_Exit(written ? 0 : 2);
    }
    // The parent closes its copy of the write end so that read sees end of file once the child
    // exits.
    close(channel[1]);
    std::string report;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"child failed with status " + std::to_string(status), 0};
    // Only the first space splits the report, so an outcome message may itself hold spaces.
    const std::size_t space = report.find(' ');
    return {report.substr(space + 1), std::stoull(report.substr(0, space))};
}

} // namespace vellomar::test
