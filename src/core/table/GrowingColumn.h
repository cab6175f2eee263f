#pragma once

#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

// Where the blocks of every GrowingColumn come from, counted so that a test can
// see how many separate pieces of memory a column holds and gives back.
namespace ColumnBlocks {
void* Allocate(std::size_t bytes);                  // std::bad_alloc when memory is exhausted
void Free(void* block, std::size_t bytes) noexcept; // bytes: as allocated
std::size_t InUse() noexcept; // blocks allocated and not yet freed, in the whole program
// From KeepFreed until ReleaseKept, large blocks that are freed are kept and
// handed out again, already backed by memory: a table that is closed and
// filled again reuses its pages instead of unmapping them and faulting fresh,
// zeroed ones in. ReleaseKept gives back whatever was not reused.
void KeepFreed() noexcept;
void ReleaseKept() noexcept;
std::size_t Kept() noexcept; // freed blocks kept for reuse
} // namespace ColumnBlocks

// A growing array of plain values that never moves what it holds: the values
// live in blocks that double in size from 4 KiB up to 16 MiB and then stay at
// 16 MiB. A small column costs one page; a column of a hundred million values
// takes a few dozen blocks, so filling it takes few allocations and freeing it
// few unmaps, with no copying while it grows.
template <class T> class GrowingColumn {
public:
    GrowingColumn() = default;
    ~GrowingColumn() { Clear(); }
    GrowingColumn(GrowingColumn&& other) noexcept
        : blocks_(std::move(other.blocks_)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {
        other.blocks_.clear();
    }
    GrowingColumn& operator=(GrowingColumn&& other) noexcept {
        if (this != &other) {
            Clear();
            blocks_ = std::move(other.blocks_);
            other.blocks_.clear();
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    GrowingColumn(const GrowingColumn&) = delete;
    GrowingColumn& operator=(const GrowingColumn&) = delete;

    // Where a value lives: the same in every column of the same type.
    struct TSlot {
        std::size_t block;
        std::size_t offset;
    };
    static constexpr TSlot SlotOf(std::size_t i) noexcept {
        if (i >= kLarge)
            return {kGrowingBlocks + (i >> kLargeBits) - 1, i & (kLarge - 1)};
        const std::size_t block = std::bit_width(i >> kFirstBits);
        return {block, block == 0 ? i : i - (std::size_t{1} << (kFirstBits + block - 1))};
    }

    std::size_t Size() const noexcept { return size_; }
    T operator[](std::size_t i) const noexcept { return *Locate(i); }
    T& operator[](std::size_t i) noexcept { return *Locate(i); }

    // Makes sure the next PushBack needs no memory: std::bad_alloc, with the
    // column unchanged, when there is none.
    void MakeRoom() {
        if (size_ < capacity_)
            return;
        const std::size_t count = BlockSize(blocks_.size());
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(static_cast<T*>(ColumnBlocks::Allocate(count * sizeof(T))));
        capacity_ += count;
    }
    void PushBack(T value) {
        MakeRoom();
        PushBackAt(SlotOf(size_), value);
    }
    // PushBack at SlotOf(Size()), after MakeRoom: for columns filled side by side.
    void PushBackAt(TSlot slot, T value) noexcept {
        blocks_[slot.block][slot.offset] = value;
        ++size_;
    }
    // Empties the column and gives its blocks back.
    void Clear() noexcept {
        for (std::size_t block = 0; block < blocks_.size(); ++block)
            ColumnBlocks::Free(blocks_[block], BlockSize(block) * sizeof(T));
        blocks_.clear();
        size_ = 0;
        capacity_ = 0;
    }

private:
    static_assert(std::has_single_bit(sizeof(T)));
    static constexpr std::size_t kFirstBits = std::bit_width(4096 / sizeof(T)) - 1;
    static constexpr std::size_t kLargeBits =
        std::bit_width((std::size_t{16} << 20) / sizeof(T)) - 1;
    static constexpr std::size_t kLarge = std::size_t{1} << kLargeBits;
    // The blocks before the first one of full size.
    static constexpr std::size_t kGrowingBlocks = kLargeBits - kFirstBits + 1;

    // Block 0 and block 1 hold the first size each, every following block
    // twice the one before, up to the full size: block b starts at value
    // (first size << (b - 1)), so a value's block follows from its highest bit.
    static constexpr std::size_t BlockSize(std::size_t block) noexcept {
        if (block == 0)
            return std::size_t{1} << kFirstBits;
        return block < kGrowingBlocks ? std::size_t{1} << (kFirstBits + block - 1) : kLarge;
    }
    T* Locate(std::size_t i) const noexcept {
        const TSlot slot = SlotOf(i);
        return blocks_[slot.block] + slot.offset;
    }

    std::vector<T*> blocks_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
