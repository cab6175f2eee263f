/*
 * Reads the process's resident size and its peak from /proc/self/status, and its count of minor
 * page faults from getrusage.
 */
#include "ProcessMemory.h"

#include <sys/resource.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// A "Vm...:  <n> kB" line of /proc/self/status, in bytes.
std::size_t StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The ":" keeps a key from matching a longer key that starts with it. stoull skips the
        // spaces and stops at " kB", and the value is in kB, hence the * 1024.
        if (line.starts_with(key + ":"))
            return std::stoull(line.substr(key.size() + 1)) * 1024;
    }
    throw std::runtime_error("/proc/self/status has no " + key);
}

} // namespace

std::size_t ProcessMemory::ResidentBytes() {
    return StatusBytes("VmRSS");
}

std::size_t ProcessMemory::HighWaterMarkBytes() {
    return StatusBytes("VmHWM");
}

long ProcessMemory::MinorPageFaults() {
    rusage usage{};
    // ru_minflt counts from the start of the process, so callers take the difference of two
    // readings.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}
