#pragma once

// The process-wide decimal separator: the first character of the user's
// locale's decimal symbol, '.' when it is missing or longer than one character.
// It is read from the locale at its first use; the process's own C locale is
// never changed.
char DecimalSeparator() noexcept;
void SetDecimalSeparator(char separator) noexcept;
// Reads the separator again from the user's locale (LC_NUMERIC of the environment).
void ReadDecimalSeparatorFromLocale();
