#pragma once

#include <optional>
#include <string_view>
#include <vector>

// What loading a sweep results file must leave behind, worked out the plain
// way from the reference line layer and a plain reading of each line: the
// oracle for the Open command.
struct TReferenceLoad {
    // The values a line gives its record's first fields, in field order.
    using TValues = std::vector<double>;

    std::vector<TValues> records; // posted, in the order of the lines
    bool warned = false;          // a line failed: the reading stopped there
    TValues pending;              // the fields the failing line had set
};

// The fields one line sets, and whether it fails: numbers separated by runs
// of blanks, '.' or `separator` as the decimal point, at most nine of them.
struct TReferenceLine {
    TReferenceLoad::TValues values;
    bool fails = false;
};

TReferenceLine ReferenceParse(std::string_view line, char separator);
TReferenceLoad ReferenceLoadOf(std::string_view bytes, char separator);
