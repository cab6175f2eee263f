#include "FloorLoader.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    std::string text(std::filesystem::file_size(path), '\0');
    file.read(text.data(), std::streamsize(text.size()));
    return text;
}

} // namespace

std::vector<double> FloorLoader::Load(const std::filesystem::path& path) {
    const std::string text = ReadWhole(path);
    std::vector<double> numbers;
    const char* next = text.data();
    const char* const end = next + text.size();
    while (next != end) {
        if (IsBlank(*next)) {
            ++next;
            continue;
        }
        const char* const start = next;
        while (next != end && !IsBlank(*next))
            ++next;
        double value = 0.0;
        if (std::from_chars(start, next, value).ec == std::errc())
            numbers.push_back(value);
    }
    return numbers;
}
