// The whole load path on arbitrary file contents, under both decimal
// separators: the line layer, the line parser, the results table and the six
// charts' binding, through the window's real Open command.

#include "ViewerUnderFuzz.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

TViewerUnderFuzz* g_viewer = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_viewer = new TViewerUnderFuzz; // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    g_viewer->LoadAndCheck(bytes, '.');
    g_viewer->LoadAndCheck(bytes, ',');
    return 0;
}
