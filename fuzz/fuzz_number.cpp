// Number conversion on arbitrary texts under both decimal separators: the
// result must be that of the plain syntax check plus the C library's
// correctly rounded strtod, bit for bit, or a failure where that fails.

#include "DecimalSeparator.h"
#include "ReferenceNumber.h"
#include "TextToFloat.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void CheckUnder(char separator, std::string_view text) {
    SetDecimalSeparator(separator);
    double value = 0.25; // must stay untouched on failure
    const bool converted = TextToFloat(text, value);
    const std::optional<double> expected = ReferenceNumber(text, separator);
    const bool same = converted ? expected && std::bit_cast<std::uint64_t>(value) ==
                                                  std::bit_cast<std::uint64_t>(*expected)
                                : !expected && value == 0.25;
    if (!same) {
        std::fprintf(stderr, "separator '%c': converted %d value %a, reference %s %a\n", separator,
                     converted, value, expected ? "number" : "none", expected.value_or(0.0));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckUnder('.', text);
    CheckUnder(',', text);
    return 0;
}
