#pragma once

#include "TDataSource.h"

#include <cstddef>

class TMemTable;

// Watches a load from behind the charts: attached to the table after them, it
// is told of each post after every chart has re-read, and notes whether the
// application's cursor was the wait cursor at that moment.
class WaitCursorWatch : public TDataSource {
public:
    explicit WaitCursorWatch(TMemTable& table);
    ~WaitCursorWatch() override;

    std::size_t Posts() const noexcept { return posts_; }
    std::size_t PostsUnderWaitCursor() const noexcept { return postsUnderWaitCursor_; }

private:
    void StateChanged();

    std::size_t posts_ = 0;
    std::size_t postsUnderWaitCursor_ = 0;
};
