#pragma once

#include <optional>
#include <string_view>

// A number's text converted the plain way: its syntax checked character by
// character, then handed to the C library's strtod. Nothing when the text is
// no number, its exponent's digits go on after the value has reached 500, its
// mantissa's digits overflow the 80-bit extended range, or its magnitude lies
// beyond the range of a double. The oracle for the sweep file's own conversion.
std::optional<double> ReferenceNumber(std::string_view text, char separator);
