#include "PeakMemory.h"

#include <malloc.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// A "Vm...:  <n> kB" line of /proc/self/status, in bytes.
std::size_t StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key + ":"))
            return std::stoull(line.substr(key.size() + 1)) * 1024;
    }
    throw std::runtime_error("/proc/self/status has no " + key);
}

} // namespace

void PeakMemory::ReleaseFreedMemory() {
    malloc_trim(0);
}

void PeakMemory::ResetHighWaterMark() {
    // "5" resets the peak resident size to the present one.
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    if (!clearRefs.flush())
        throw std::runtime_error("cannot reset the high-water mark through /proc/self/clear_refs");
}

std::size_t PeakMemory::HighWaterMarkBytes() {
    return StatusBytes("VmHWM");
}

std::size_t PeakMemory::ResidentBytes() {
    return StatusBytes("VmRSS");
}
