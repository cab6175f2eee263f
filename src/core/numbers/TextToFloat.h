#pragma once

#include <string_view>

// Converts a number's text by the sweep file's syntax: optional sign, digits
// with at most one decimal separator (the current DecimalSeparator()), an
// optional exponent with 'E' or 'e' whose digits may be missing (then it is 0).
// Returns false for anything else, including a NUL anywhere, for a magnitude
// beyond the range of a double, for an exponent whose digits go on after its
// value has reached 500, and for a mantissa whose digits, read as one integer,
// overflow the 80-bit extended range; `value` is then left unchanged. A
// magnitude below the smallest double reads as a subnormal or a zero of the
// text's sign.
// The result is the correctly rounded nearest double; the text may be of any
// length, and no memory is allocated.
bool TextToFloat(std::string_view text, double& value);
