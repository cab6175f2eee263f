/*
 * Works out what opening a file must leave. ReferenceLines splits the bytes into lines, and
 * ReferenceParse reads each one into at most nine values. Lines are posted as records in order
 * until the first one that fails. That line's values become the pending record, the reading stops,
 * and a warning is noted.
 */
#include "ReferenceLoad.h"

#include "ReferenceLineLayer.h"
#include "ReferenceNumber.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t kFieldCount = 9;

bool IsEmptySpace(char c) {
    // Bytes 0x00 to 0x20 count as empty space, tab and control characters included. Bytes above
    // 0x7F do not, because of the unsigned cast.
    return static_cast<unsigned char>(c) <= 0x20;
}

// The end of the line's last character that is not empty space: no number
// starts at or after it.
std::size_t SignificantEnd(std::string_view line) {
    const auto last = std::find_if_not(line.rbegin(), line.rend(), IsEmptySpace);
    // "1 2  \t" gives 3.
    return static_cast<std::size_t>(line.rend() - last);
}

} // namespace

TReferenceLine ReferenceParse(std::string_view line, char separator) {
    TReferenceLine result;
    const std::size_t end = SignificantEnd(line);
    std::size_t pos = 0;
    while (pos < end) {
        // Numbers are split on blanks only, so a tab inside a line becomes part of a number's text
        // and makes it fail.
        pos = line.find_first_not_of(' ', pos);
        const std::size_t numberEnd = std::min(line.find(' ', pos), line.size());
        std::string text(line.substr(pos, numberEnd - pos));
        // Both '.' and the separator act as the decimal point: with ',' as separator, "1.5" is
        // read as "1,5".
        std::replace(text.begin(), text.end(), '.', separator);
        pos = numberEnd;
        const std::optional<double> value =
            result.values.size() < kFieldCount ? ReferenceNumber(text, separator) : std::nullopt;
        if (!value) {
            result.fails = true;
            return result;
        }
        result.values.push_back(*value);
    }
    return result;
}

TReferenceLoad ReferenceLoadOf(std::string_view bytes, char separator) {
    TReferenceLoad load;
    for (const std::string& line : ReferenceLines(bytes)) {
        TReferenceLine parsed = ReferenceParse(line, separator);
        if (parsed.fails) {
            load.warned = true;
            load.pending = std::move(parsed.values);
            break;
        }
        // An empty or all-blank line yields no values and no failure, so it posts a record with
        // every field null.
        load.records.push_back(std::move(parsed.values));
    }
    return load;
}
