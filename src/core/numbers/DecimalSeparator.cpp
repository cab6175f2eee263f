#include "DecimalSeparator.h"

#include <langinfo.h>
#include <locale.h>

namespace {

// A symbol of more than one byte (such as the Arabic decimal separator in
// UTF-8) cannot stand in a single-byte line, so it falls back to '.'.
char SeparatorOf(locale_t locale) noexcept {
    const char* symbol = nl_langinfo_l(RADIXCHAR, locale);
    if (symbol == nullptr || symbol[0] == '\0' || symbol[1] != '\0') {
        return '.';
    }
    return symbol[0];
}

// Asks for the environment's numeric locale in a locale object of its own,
// so that printf, strtod and Qt keep the C locale they started with.
char SeparatorOfUserLocale() noexcept {
    const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) {
        return '.';
    }
    const char separator = SeparatorOf(user);
    freelocale(user);
    return separator;
}

char& Separator() noexcept {
    static char separator = SeparatorOfUserLocale();
    return separator;
}

} // namespace

char DecimalSeparator() noexcept {
    return Separator();
}

void SetDecimalSeparator(char separator) noexcept {
    Separator() = separator;
}

void ReadDecimalSeparatorFromLocale() {
    Separator() = SeparatorOfUserLocale();
}
