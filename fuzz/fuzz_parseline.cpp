// The line parser on arbitrary lines, under both decimal separators: every
// input is made one line (its line ends and Ctrl-Z bytes taken out) and read
// by the window's Open command, so that the line reaches the parser whole.
// The record's fields, stored or left unstored by a failure, must be those of
// the plain reading of the line.

#include "ViewerUnderFuzz.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

TViewerUnderFuzz* g_viewer = nullptr;

bool EndsLineOrText(char byte) {
    return byte == '\n' || byte == '\r' || byte == '\x1A';
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_viewer = new TViewerUnderFuzz; // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    line.erase(std::remove_if(line.begin(), line.end(), EndsLineOrText), line.end());
    line += '\n';
    g_viewer->LoadAndCheck(line, '.');
    g_viewer->LoadAndCheck(line, ',');
    return 0;
}
