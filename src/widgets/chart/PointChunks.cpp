/*
 * Fills, empties and searches a point list. A default list owns nothing until the first PushBack
 * makes its own three columns and aims the read pointers at them, so X, Y and HasColor read the
 * same way whether the points are its own or shown from elsewhere.
 */
#include "PointChunks.h"

#include <stdexcept>

void PointChunks::PushBack(double x, double y, bool hasColor) {
    if (!own_) {
        if (xs_ != nullptr)
            throw std::logic_error("points shown from elsewhere cannot be added to");
        own_ = std::make_unique<OwnPoints>();
        xs_ = &own_->xs;
        ys_ = &own_->ys;
        gaps_ = &own_->gaps;
    }
    // Room in all three first, so that a failure leaves the list as it was.
    own_->xs.MakeRoom();
    own_->ys.MakeRoom();
    own_->gaps.MakeRoom();
    own_->xs.PushBack(x);
    own_->ys.PushBack(y);
    own_->gaps.PushBack(hasColor ? 0 : 1);
    ++size_;
}

void PointChunks::Clear() noexcept {
    *this = PointChunks();
}

// Halves [first, first + count) at each step; for X values 1, 2, 2, 3 and x = 2 it returns 1,
// where UpperBoundX returns 3.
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
