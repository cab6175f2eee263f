#pragma once

// Counts the application's override-cursor changes, each of which goes to the
// window system for every window.
//
// Qt sends no event when the override cursor changes, and the offscreen
// platform shows nothing, so the benchmark counts the calls themselves: this
// executable defines QGuiApplication's three override-cursor functions, which
// take precedence over Qt's for every caller linked into it (the viewer's
// libraries included), count the call and pass it on to Qt's own function.
class OverrideCursorCounter {
public:
    enum class TCall { Set, Change, Restore };

    OverrideCursorCounter() = delete;

    static void Reset() noexcept;
    static void Count(TCall call) noexcept;
    static int Sets() noexcept { return sets_; }
    static int Changes() noexcept { return changes_; }
    static int Restores() noexcept { return restores_; }

private:
    static inline int sets_ = 0;
    static inline int changes_ = 0;
    static inline int restores_ = 0;
};
