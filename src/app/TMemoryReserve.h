#pragma once

#include <atomic>
#include <cstddef>
#include <new>

// Memory kept back for the time after memory has run out. The first allocation
// through operator new that fails hands the reserve back and still fails, so
// the command that exhausted the memory ends as it would have; the reserve's
// room is then free for what follows: the box that reports the failure, the
// windows that repaint, the dialog of the next command. Taking the reserve
// again waits until the program has given memory back (Replenish).
// One reserve at a time, made by the application object.
class TMemoryReserve {
public:
    explicit TMemoryReserve(std::size_t size);
    ~TMemoryReserve();
    TMemoryReserve(const TMemoryReserve&) = delete;
    TMemoryReserve& operator=(const TMemoryReserve&) = delete;

    // Takes the reserve again if it was handed back and there is room for it.
    // Call where the program has just given back much memory. False when the
    // reserve stays handed back; true when it is held, or when there is none.
    static bool Replenish() noexcept;
    // Whether the reserve is held now: not from the moment it is handed back
    // until Replenish takes it again.
    static bool Held() noexcept { return block_ != nullptr; }

private:
    static void HandBack();
    static void HandBackBlock() noexcept;

    static inline std::atomic<void*> block_ = nullptr;
    static inline std::size_t size_ = 0;
    std::new_handler previousHandler_;
};
