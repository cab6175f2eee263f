#pragma once

#include <string_view>

// Converts a number's text by the sweep file's syntax: optional sign, digits
// with at most one decimal separator (the current DecimalSeparator()), an
// optional exponent with 'E' or 'e'. Returns false for anything else,
// including a NUL, and for a magnitude beyond the range of a double.
bool TextToFloat(std::string_view text, double& value);
