/*
 * Tests TextToFloat and the process-wide decimal separator. textToFloat runs a table of texts,
 * most under both '.' and ',', and checks whether each converts, the exact bits of the result, and
 * that a failed conversion leaves the output untouched. The separator tests set it directly or
 * read it from the locale named by LC_ALL, which TLocaleVariable restores, and check that reading
 * it leaves the process's locale as it was.
 */
#include "DecimalSeparator.h"
#include "TextToFloat.h"

#include <QtTest>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <locale.h>

namespace {

// The reader writes the locale's separator in place of each '.', so a row
// that holds for either separator is run under both, as the reader would
// hand it over.
void AddRowForBothSeparators(const char* name, const QByteArray& text,
                             std::optional<double> value) {
    // QByteArray::replace works in place, so each pass replaces in a fresh copy: "2.5" becomes
    // "2,5" for the ',' row, whose name ends in "[,]".
    for (const char separator : {'.', ','}) {
        QTest::addRow("%s [%c]", name, separator)
            << QByteArray(text).replace('.', separator) << separator << value.has_value()
            << value.value_or(0.0);
    }
}

// For texts whose outcome depends on which separator is set, such as "1,5".
void AddRow(const char* name, const QByteArray& text, char separator, std::optional<double> value) {
    QTest::addRow("%s [%c]", name, separator)
        << text << separator << value.has_value() << value.value_or(0.0);
}

QByteArray Repeated(char c, int count) {
    return QByteArray(count, c);
}

// The standard library's correctly rounded reading of a '.'-separated text.
double LibraryReading(const QByteArray& text) {
    // std::from_chars leaves value unchanged on failure, so a text it cannot read would yield 0.0;
    // it is used only on texts it reads.
    double value = 0.0;
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return value;
}

// Seventeen significant digits tell any two doubles apart; the sign is named on its own so that
// 0.0 and -0.0 differ in a failure message.
QString Exactly(double value) {
    return QString::number(value, 'g', 17) + (std::signbit(value) ? " (negative)" : "");
}

// Restores the environment's locale variable when a test ends, however it ends.
class TLocaleVariable {
public:
    // Both the value and whether it was set are kept, since an empty variable and an unset one
    // differ.
    explicit TLocaleVariable(const char* locale)
        : saved_(qgetenv("LC_ALL")), wasSet_(qEnvironmentVariableIsSet("LC_ALL")) {
        qputenv("LC_ALL", locale);
    }
    ~TLocaleVariable() {
        if (wasSet_) {
            qputenv("LC_ALL", saved_);
        } else {
            qunsetenv("LC_ALL");
        }
        // Also resets the separator, so a ',' read from a locale is not left for the next test.
        SetDecimalSeparator('.');
    }
    TLocaleVariable(const TLocaleVariable&) = delete;
    TLocaleVariable& operator=(const TLocaleVariable&) = delete;

private:
    QByteArray saved_;
    bool wasSet_;
};

bool LocaleExists(const char* name) {
    // Builds a separate locale object only to see whether the name resolves; the process's locale
    // is not touched.
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
        return false;
    }
    freelocale(locale);
    return true;
}

} // namespace

class TestNumbers : public QObject {
    Q_OBJECT

private slots:
    void textToFloat_data();
    void textToFloat();
    void separatorIsSetForTheProcess();
    void separatorIsReadFromLocale_data();
    void separatorIsReadFromLocale();

private:
    void AddSyntaxRows();
    void AddRangeRows();
    void AddHugeTextRows();
    void AddDigitCountRows();
};

void TestNumbers::textToFloat_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<double>("expected");
    AddSyntaxRows();
    AddRangeRows();
    AddHugeTextRows();
    AddDigitCountRows();
}

// Accepted: an optional sign, digits on either side of an optional separator, and an exponent
// whose sign and digits may be missing, so ".", "5E" and "5e-" convert. Rejected: empty or
// sign-only texts, a leading exponent, words, hexadecimal, any whitespace, NUL or a high byte.
void TestNumbers::AddSyntaxRows() {
    const std::optional<double> bad;
    AddRowForBothSeparators("plain", "2.5", 2.5);
    AddRowForBothSeparators("signed", "+1.5", 1.5);
    AddRowForBothSeparators("negative exponent form", "-3e2", -300.0);
    AddRowForBothSeparators("separator alone", ".", 0.0);
    AddRowForBothSeparators("digits then separator", "5.", 5.0);
    AddRowForBothSeparators("separator then digits", ".5", 0.5);
    AddRowForBothSeparators("minus separator", "-.", -0.0);
    AddRowForBothSeparators("minus zero", "-0", -0.0);
    AddRowForBothSeparators("separator with exponent", ".e", 0.0);
    AddRowForBothSeparators("exponent without digits", "5E", 5.0);
    AddRowForBothSeparators("lower-case exponent", "5e-1", 0.5);
    AddRowForBothSeparators("signed exponent", "1E+2", 100.0);
    AddRowForBothSeparators("bare e", "1e", 1.0);
    AddRowForBothSeparators("exponent sign alone", "5e-", 5.0);
    AddRowForBothSeparators("exponent leading zeros", "1E0002", 100.0);
    AddRowForBothSeparators("empty", "", bad);
    AddRowForBothSeparators("plus alone", "+", bad);
    AddRowForBothSeparators("minus alone", "-", bad);
    AddRowForBothSeparators("exponent alone", "e5", bad);
    AddRowForBothSeparators("two separators", "1..2", bad);
    AddRowForBothSeparators("three parts", "1.2.3", bad);
    AddRowForBothSeparators("double minus", "--1", bad);
    AddRowForBothSeparators("plus minus", "+-1", bad);
    AddRowForBothSeparators("two exponents", "1e5e3", bad);
    AddRowForBothSeparators("hexadecimal", "0x10", bad);
    AddRowForBothSeparators("infinity word", "INF", bad);
    AddRowForBothSeparators("not-a-number word", "NAN", bad);
    AddRowForBothSeparators("lower-case word", "inf", bad);
    AddRowForBothSeparators("tab inside", "1\t2", bad);
    AddRowForBothSeparators("trailing tab", "1\t", bad);
    AddRowForBothSeparators("trailing blank", "1 ", bad);
    AddRowForBothSeparators("high byte", "1\xb2", bad);
    // The text is passed with its full length, so bytes after an embedded NUL are seen and make it
    // fail.
    AddRowForBothSeparators("NUL inside",
                            QByteArray("12\0"
                                       "34",
                                       5),
                            bad);
    AddRowForBothSeparators("NUL at the end", QByteArray("12\0", 3), bad);
    AddRowForBothSeparators("NUL alone", QByteArray("\0", 1), bad);
    // Only the separator currently set is accepted; the other character is an error, not a
    // thousands mark.
    AddRow("comma as separator", "1,5", ',', 1.5);
    AddRow("comma under point", "1,5", '.', bad);
    AddRow("thousands comma under point", "1,000", '.', bad);
    AddRow("point under comma", "1.5", ',', bad);
}

// Overflow fails, but underflow converts to a zero of the text's sign; near the smallest subnormal
// values round to nearest, so just above half of it gives the subnormal and just below gives 0.0.
void TestNumbers::AddRangeRows() {
    const std::optional<double> bad;
    constexpr double largest = std::numeric_limits<double>::max();
    constexpr double smallest = std::numeric_limits<double>::denorm_min();
    AddRowForBothSeparators("largest double", "1.7976931348623157e308", largest);
    AddRowForBothSeparators("just beyond the largest", "1.7976931348623159e308", bad);
    AddRowForBothSeparators("overflow", "1E400", bad);
    AddRowForBothSeparators("negative overflow", "-1e400", bad);
    AddRowForBothSeparators("far overflow", "1E5000", bad);
    AddRowForBothSeparators("subnormal", "1e-320", 1e-320);
    AddRowForBothSeparators("smallest subnormal", "4.9406564584124654e-324", smallest);
    AddRowForBothSeparators("above half the smallest", "2.4703282292062328e-324", smallest);
    AddRowForBothSeparators("below half the smallest", "2.4703282292062327e-324", 0.0);
    AddRowForBothSeparators("underflow", "1E-400", 0.0);
    AddRowForBothSeparators("negative underflow", "-1e-400", -0.0);
    // Exponent digits may not go on once the value has reached 500.
    AddRowForBothSeparators("exponent ends at 500", "1E-500", 0.0);
    // By the rule above, 4, 49 and 499 stay below 500 and 4999 is the last digit, so it converts;
    // in "1E-5000" the digits reach 500 and a 0 follows, so it fails, also with a zero mantissa or
    // with leading exponent zeros.
    AddRowForBothSeparators("exponent ends at 4999", "1E-4999", 0.0);
    AddRowForBothSeparators("exponent goes on after 500", "1E-5000", bad);
    AddRowForBothSeparators("zero, exponent goes on after 500", "0E5000", bad);
    AddRowForBothSeparators("exponent after leading zeros", "1e-0005000", bad);
}

void TestNumbers::AddHugeTextRows() {
    const std::optional<double> bad;
    const QByteArray zeros = Repeated('0', 4'000);
    // 1 + 2^-53, exactly halfway between 1 and the next double: ties go to even.
    const QByteArray midpoint = "1.00000000000000011102230246251565404236316680908203125";
    const double aboveOne = std::nextafter(1.0, 2.0);
    AddRowForBothSeparators("exact midpoint", midpoint, 1.0);
    AddRowForBothSeparators("midpoint, zeros", midpoint + zeros, 1.0);
    // One nonzero digit thousands of places after the tie breaks it upward, so every digit has to
    // be taken into account.
    AddRowForBothSeparators("midpoint, zeros, then a digit", midpoint + zeros + "1", aboveOne);
    // Dropping the '.' leaves 54 digits; with 4000 zeros after them, the exponent -4053 puts the
    // point back after the first digit, giving the midpoint again.
    AddRowForBothSeparators("midpoint as whole digits, zeros",
                            QByteArray(midpoint).remove(1, 1) + zeros + "e-4053", 1.0);
    // Zeros before the first nonzero digit, before or after the separator, do not count toward the
    // mantissa limits tested below.
    AddRowForBothSeparators("long leading zeros", Repeated('0', 10'000) + "1.5", 1.5);
    // The 1 is 4001 places after the separator, and e4001 brings it to -1.0.
    AddRowForBothSeparators("long fraction zeros", "-." + zeros + "1e4001", -1.0);
    // A 1 at 10001 places after the separator is far below the smallest subnormal, so the text
    // converts to 0.0.
    AddRowForBothSeparators("long mantissa underflow", "." + Repeated('0', 10'000) + "1", 0.0);
    QByteArray digits;
    while (digits.size() < 4'000) {
        digits += "123456789";
    }
    // About 4000 digits with the point after the fifth; the expected value is the library's own
    // correctly rounded reading.
    const QByteArray longText = digits.left(5) + "." + digits.mid(5) + "e-3";
    AddRowForBothSeparators("long mantissa rounding", longText, LibraryReading(longText));
    // The mantissa's digits, read as one integer, must stay within the 80-bit
    // extended range (largest about 1.19e4932), whatever the exponent.
    AddRowForBothSeparators("mantissa of 4932 digits", "1" + Repeated('0', 4'931) + "e-4931", 1.0);
    // 10^4932 is below the extended limit and converts to 1.0; 2×10^4932 is above it and fails
    // although the exponent would bring it back to 2.
    AddRowForBothSeparators("mantissa of 4933 digits within", "1" + Repeated('0', 4'932) + "e-4932",
                            1.0);
    AddRowForBothSeparators("mantissa of 4933 digits beyond", "2" + Repeated('0', 4'932) + "e-4932",
                            bad);
    AddRowForBothSeparators("mantissa of 5000 digits",
                            "1111111111." + Repeated('1', 4'990) + "E-4990", bad);
    // Zeros after the first nonzero digit belong to the mantissa: read as one integer this one is
    // 10^5000, beyond the limit, though its value is 1.
    AddRowForBothSeparators("fraction zeros overflow the mantissa", "1." + Repeated('0', 5'000),
                            bad);
    AddRowForBothSeparators("long mantissa overflow", "1" + Repeated('0', 10'000), bad);
    // Zeros leading the exponent are skipped however many there are, so the exponent is 2.
    AddRowForBothSeparators("long exponent of zeros", "1e" + Repeated('0', 10'000) + "2", 100.0);
    // Runs of 9s pass 500 in the exponent and fail, for either sign and for a zero mantissa too.
    AddRowForBothSeparators("long exponent", "1e" + Repeated('9', 10'000), bad);
    AddRowForBothSeparators("long negative exponent", "-1e-" + Repeated('9', 10'000), bad);
    AddRowForBothSeparators("zero, long exponent", "0e" + Repeated('9', 10'000), bad);
}

// Up to 15 digits a number is read the quick way, beyond that the long way;
// either way it is the correctly rounded value.
void TestNumbers::AddDigitCountRows() {
    // The rows sit on both sides of 15 digits; 9007199254740993 is 2^53 + 1, which no double
    // holds, so its rounding must be exact.
    const QByteArray rows[] = {"999999999999999",
                               "9999999999999999",
                               ".123456789012345",
                               "1234567.89012345",
                               "1234567.890123456",
                               "9007199254740993",
                               "1.2345678901234567",
                               "9.999999999999999",
                               "0000000000000001.5",
                               "1.0000000000000000",
                               "0.00000000000000000001",
                               "-0.000000000000001",
                               "123456789012345678901234567890"};
    for (const QByteArray& text : rows) {
        AddRowForBothSeparators(text.constData(), text, LibraryReading(text));
    }
}

void TestNumbers::textToFloat() {
    QFETCH(QByteArray, text);
    QFETCH(char, separator);
    QFETCH(bool, converts);
    QFETCH(double, expected);

    // The separator is put back to '.' before any comparison, since a failing QCOMPARE returns at
    // once and would leave ',' for the next row.
    SetDecimalSeparator(separator);
    // Starting from 42.0 shows whether a failed conversion wrote to value.
    constexpr double untouched = 42.0;
    double value = untouched;
    const bool converted = TextToFloat(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())), value);
    SetDecimalSeparator('.');

    QCOMPARE(converted, converts);
    const double wanted = converts ? expected : untouched;
    // Comparing bits rather than values keeps -0.0 and 0.0 apart and demands an exact match.
    QVERIFY2(std::bit_cast<quint64>(value) == std::bit_cast<quint64>(wanted),
             qPrintable(QString("got %1, wanted %2").arg(Exactly(value), Exactly(wanted))));
}

void TestNumbers::separatorIsSetForTheProcess() {
    SetDecimalSeparator(',');
    QCOMPARE(DecimalSeparator(), ',');
    SetDecimalSeparator('.');
    QCOMPARE(DecimalSeparator(), '.');
}

void TestNumbers::separatorIsReadFromLocale_data() {
    // The real locales are compiled for the test run (LOCPATH, see CMakeLists.txt),
    // so a missing one is a failure: under the fallback '.' a row would pass unseen.
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<char>("expected");
    QTest::newRow("C") << QByteArray("C.UTF-8") << true << '.';
    QTest::newRow("unknown locale") << QByteArray("xx_XX.nowhere") << false << '.';
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << true << ',';
    QTest::newRow("Russian") << QByteArray("ru_RU.UTF-8") << true << ',';
    // Pashto's decimal symbol is not a single byte; the expected result is '.'.
    QTest::newRow("Pashto, two-byte symbol") << QByteArray("ps_AF.UTF-8") << true << '.';
}

void TestNumbers::separatorIsReadFromLocale() {
    QFETCH(QByteArray, locale);
    QFETCH(bool, exists);
    QFETCH(char, expected);

    QVERIFY2(LocaleExists(locale.constData()) == exists,
             qPrintable(QString("%1 should %2 (LOCPATH=%3)")
                            .arg(locale, exists ? "exist" : "not exist",
                                 qEnvironmentVariable("LOCPATH"))));
    // Saved to check afterwards that reading the separator from the environment leaves the
    // process's own locale as it was.
    const QByteArray processLocale = setlocale(LC_ALL, nullptr);
    TLocaleVariable variable(locale.constData());
    // Starting from the other separator makes sure the read changes it, so a leftover value cannot
    // pass.
    SetDecimalSeparator(expected == '.' ? ',' : '.');
    ReadDecimalSeparatorFromLocale();
    QCOMPARE(DecimalSeparator(), expected);
    QCOMPARE(QByteArray(setlocale(LC_ALL, nullptr)), processLocale);
}

// No application object: these tests need only QtTest.
QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_Numbers.moc"
