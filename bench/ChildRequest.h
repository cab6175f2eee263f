#pragma once

#include <QStringList>

#include <cstddef>
#include <optional>
#include <string>

// What one fresh process of the benchmark measures, given on its command line:
//   --load FILE --lines N [--switches] [--reopen] [--zooms K]
//   --floor FILE --lines N
class ChildRequest {
public:
    enum class TKind { Load, Floor };

    TKind Kind = TKind::Load;
    std::string File;
    std::size_t Lines = 0;
    bool Switches = false; // the first switch to each page after the load
    bool Reopen = false;   // the same file opened again in the same process
    int Zooms = 0;         // zoom and unzoom pairs after everything else

    // The command line of a process that measures this.
    QStringList Arguments() const;
    // The request of this process; nothing when it is the benchmark itself.
    static std::optional<ChildRequest> Parse(int argc, char** argv);
};
