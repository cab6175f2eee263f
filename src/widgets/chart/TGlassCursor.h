#pragma once

// The hourglass that the application shows while charts re-read their table.
//
// A load posts one record after another without returning to the event loop,
// and every post makes every chart re-read. Switching the cursor on and off
// around each of those re-reads would cost window-system traffic per record,
// and nothing could see it happen anyway: nothing is painted and no cursor
// changes on screen until the event loop runs. So the first re-read of such a
// burst sets the application's override cursor to the wait cursor, and the
// cursor is restored from a zero-timer once control is back in the event
// loop: a load of a million records sets it once and restores it once, and the
// user sees the hourglass for exactly as long as the charts are busy.
class TGlassCursor {
public:
    TGlassCursor() = delete;

    // Shows the wait cursor until control returns to the event loop.
    static void Show();

private:
    static void Restore();

    static inline bool showing_ = false;
};
