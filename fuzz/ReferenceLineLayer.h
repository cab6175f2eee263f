#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines that a sweep results file's bytes form, worked out byte by byte in
// the plainest way, as the oracle that the buffered reader is checked against.
std::vector<std::string> ReferenceLines(std::string_view bytes);
