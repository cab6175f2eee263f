/*
 * Splits bytes into lines at '\n', stopping at the first Ctrl-Z and dropping every '\r'.
 */
#include "ReferenceLineLayer.h"

std::vector<std::string> ReferenceLines(std::string_view bytes) {
    const std::size_t ctrlZ = bytes.find('\x1A');
    if (ctrlZ != std::string_view::npos) {
        // Nothing after the first Ctrl-Z belongs to the file.
        bytes = bytes.substr(0, ctrlZ);
    }
    std::vector<std::string> lines;
    std::string line;
    bool lineStarted = false;
    for (const char byte : bytes) {
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
            lineStarted = false;
            continue;
        }
        lineStarted = true;
        // A '\r' still starts a line even though it is dropped, so "a\r" gives "a" and "\r" gives
        // one empty line. "a\nb" gives "a" and "b", and "a\n" gives only "a".
        if (byte != '\r') {
            line.push_back(byte);
        }
    }
    if (lineStarted) {
        lines.push_back(line);
    }
    return lines;
}
