#pragma once

// The quick reading of the number a sweep file is made of: an optional sign,
// digits with at most one decimal separator, at most 15 digits in all and no
// exponent. Such a number is read exactly as TextToFloat reads it.
//
// Reads from `pos` on, towards `end`, accepting either `separator` or
// `otherSeparator` as the decimal separator, and stops at the first character
// that cannot go on with the number. Returns where it stopped, with the value
// in `value`; the caller decides whether the number may end there. Returns
// nullptr, with `value` unchanged, for a text that has no digit before that
// character or more than 15, and whenever a separator is a digit or a blank:
// the number is then for TextToFloat to read.
const char* ReadPlainDecimal(const char* pos, const char* end, char separator, char otherSeparator,
                             double& value) noexcept;
