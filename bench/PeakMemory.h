#pragma once

#include <cstddef>

// The process' resident memory as the kernel counts it (Linux /proc): the
// current size and the high-water mark since it was last reset.
class PeakMemory {
public:
    PeakMemory() = delete;

    // Hands the heap's free pages back to the system, so that memory freed by
    // an earlier measurement is not counted in the next one's resident size.
    static void ReleaseFreedMemory();
    // Starts a new high-water mark at the current resident size.
    static void ResetHighWaterMark();
    static std::size_t HighWaterMarkBytes();
    static std::size_t ResidentBytes();
};
