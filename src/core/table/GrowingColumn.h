#pragma once

#include <algorithm>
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
        : blocks_(std::exchange(other.blocks_, {})), pages_(std::exchange(other.pages_, {})),
          size_(std::exchange(other.size_, 0)), capacity_(std::exchange(other.capacity_, 0)) {}
    GrowingColumn& operator=(GrowingColumn&& other) noexcept {
        if (this != &other) {
            Clear();
            blocks_ = std::exchange(other.blocks_, {});
            pages_ = std::exchange(other.pages_, {});
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    GrowingColumn(const GrowingColumn&) = delete;
    GrowingColumn& operator=(const GrowingColumn&) = delete;

    std::size_t Size() const noexcept { return size_; }
    T operator[](std::size_t i) const noexcept { return *Locate(i); }

    // Makes sure the next PushBack needs no memory: std::bad_alloc, with the
    // column unchanged, when there is none.
    void MakeRoom() {
        if (size_ < capacity_)
            return;
        const std::size_t count = BlockSize(blocks_.size());
        blocks_.reserve(blocks_.size() + 1);
        pages_.reserve(pages_.size() + (count >> kPageBits));
        T* block = static_cast<T*>(ColumnBlocks::Allocate(count * sizeof(T)));
        blocks_.push_back(block);
        for (std::size_t page = 0; page < count; page += kPage)
            pages_.push_back(block + page);
        capacity_ += count;
    }
    void PushBack(T value) {
        MakeRoom();
        PushBackInRoom(value);
    }
    // Appends with no check of its own, once MakeRoom has made room: for a
    // caller that makes room in several columns before it writes to any.
    void PushBackInRoom(T value) noexcept {
        *Locate(size_) = value;
        ++size_;
    }
    // Appends produce(0), ..., produce(count - 1), a page at a time: for filling
    // a large column at once. std::bad_alloc, with some of them appended, when
    // memory runs out.
    template <class Produce> void AppendEach(std::size_t count, Produce produce) {
        for (std::size_t done = 0; done < count;) {
            MakeRoom();
            T* const run = Locate(size_);
            const std::size_t length = std::min(count - done, kPage - (size_ & (kPage - 1)));
            for (std::size_t i = 0; i < length; ++i)
                run[i] = produce(done + i);
            done += length;
            size_ += length;
        }
    }
    // Empties the column and gives its blocks back.
    void Clear() noexcept {
        for (std::size_t block = 0; block < blocks_.size(); ++block)
            ColumnBlocks::Free(blocks_[block], BlockSize(block) * sizeof(T));
        blocks_.clear();
        pages_.clear();
        size_ = 0;
        capacity_ = 0;
    }

private:
    static_assert(std::has_single_bit(sizeof(T)));
    // Values are found through a table of their 4 KiB pages, one entry each:
    // a shift, a mask and two reads, with no branch, which matters where they
    // are read in random order (a gather by an order of the records).
    static constexpr std::size_t kPageBits = std::bit_width(4096 / sizeof(T)) - 1;
    static constexpr std::size_t kPage = std::size_t{1} << kPageBits;
    static constexpr std::size_t kLargeBits =
        std::bit_width((std::size_t{16} << 20) / sizeof(T)) - 1;
    // The blocks before the first one of full size.
    static constexpr std::size_t kGrowingBlocks = kLargeBits - kPageBits + 1;

    // Block 0 and block 1 hold one page each, every following block twice the
    // one before, up to 16 MiB.
    static constexpr std::size_t BlockSize(std::size_t block) noexcept {
        if (block == 0)
            return kPage;
        return std::size_t{1} << (block < kGrowingBlocks ? kPageBits + block - 1 : kLargeBits);
    }
    T* Locate(std::size_t i) const noexcept { return pages_[i >> kPageBits] + (i & (kPage - 1)); }

    std::vector<T*> blocks_;
    std::vector<T*> pages_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
