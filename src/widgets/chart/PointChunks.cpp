#include "PointChunks.h"

#include <algorithm>

void PointChunks::PushBack(double x, double y, bool hasColor) {
    const std::size_t offset = size_ & kChunkMask;
    if (offset == 0) {
        // Left uninitialised but for the colour bits: every x and y is written before it is read.
        auto chunk = std::make_unique_for_overwrite<Chunk>();
        chunk->color.fill(0);
        chunks_.push_back(std::move(chunk));
    }
    Chunk& chunk = *chunks_.back();
    chunk.x[offset] = x;
    chunk.y[offset] = y;
    if (hasColor)
        chunk.color[offset >> 6] |= std::uint64_t{1} << (offset & 63);
    ++size_;
}

void PointChunks::Clear() noexcept {
    chunks_ = std::vector<std::unique_ptr<Chunk>>();
    size_ = 0;
    released_ = 0;
}

void PointChunks::ReleaseBelow(std::size_t index) noexcept {
    const std::size_t whole = std::min(index >> kChunkBits, chunks_.size());
    for (; released_ < whole; ++released_)
        chunks_[released_].reset();
}

std::size_t PointChunks::LowerBoundX(double x) const noexcept {
    std::size_t first = 0;
    std::size_t count = size_;
    while (count > 0) {
        const std::size_t half = count / 2;
        if (XBefore(X(first + half), x)) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

std::size_t PointChunks::UpperBoundX(double x) const noexcept {
    std::size_t first = 0;
    std::size_t count = size_;
    while (count > 0) {
        const std::size_t half = count / 2;
        if (!XBefore(x, X(first + half))) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}
