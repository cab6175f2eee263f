#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A growing list of chart points (X, Y and whether the point has a colour),
// held in fixed-size chunks: about 16 bytes a point, and growing never moves or
// copies what is already held, so a list of a million points takes no
// temporary second copy of itself.
class PointChunks {
public:
    PointChunks() = default;
    PointChunks(PointChunks&&) noexcept = default;
    PointChunks& operator=(PointChunks&&) noexcept = default;
    PointChunks(const PointChunks&) = delete;
    PointChunks& operator=(const PointChunks&) = delete;

    std::size_t Size() const noexcept { return size_; }
    bool Empty() const noexcept { return size_ == 0; }
    void PushBack(double x, double y, bool hasColor);
    // Empties the list and gives its memory back.
    void Clear() noexcept;
    // Frees the chunks that lie wholly below `index`: for a reader that has
    // consumed them and will not look back. Those points must not be read again.
    void ReleaseBelow(std::size_t index) noexcept;

    double X(std::size_t i) const noexcept { return chunks_[i >> kChunkBits]->x[i & kChunkMask]; }
    double Y(std::size_t i) const noexcept { return chunks_[i >> kChunkBits]->y[i & kChunkMask]; }
    bool HasColor(std::size_t i) const noexcept {
        const std::size_t offset = i & kChunkMask;
        return ((chunks_[i >> kChunkBits]->color[offset >> 6] >> (offset & 63)) & 1u) != 0;
    }

    // The order of X values: NaN (which no reader stores) before every number.
    static bool XBefore(double a, double b) noexcept {
        return (std::isnan(a) && !std::isnan(b)) || a < b;
    }
    // In a list sorted by XBefore: the first index whose X is not before x,
    // and the first index whose X is after x.
    std::size_t LowerBoundX(double x) const noexcept;
    std::size_t UpperBoundX(double x) const noexcept;

private:
    static constexpr std::size_t kChunkBits = 13;
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;
    static constexpr std::size_t kChunkMask = kChunkSize - 1;
    struct Chunk {
        std::array<double, kChunkSize> x;
        std::array<double, kChunkSize> y;
        std::array<std::uint64_t, kChunkSize / 64> color;
    };

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::size_t size_ = 0;
    std::size_t released_ = 0; // chunks_[0, released_) are freed already
};
