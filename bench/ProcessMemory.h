#pragma once

#include <cstddef>

// The benchmark process' own use of memory as the kernel counts it (Linux
// /proc and getrusage): resident size, its high-water mark since the process
// started, and the page faults served without a disk read.
class ProcessMemory {
public:
    ProcessMemory() = delete;

    static std::size_t ResidentBytes();
    static std::size_t HighWaterMarkBytes();
    static long MinorPageFaults();
};
