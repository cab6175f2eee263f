/*
 * Checks the axis labelling helpers one at a time and then chained together. The helpers are the
 * step sequence, the step chosen for a range with an increment, an axis length and a label size,
 * the values laid out from a step, and their text. Each check is fed by a data table through
 * QFETCH. labelsStayOnTheAxis runs LabelStep into LabelValues and FormatLabel for ranges at the
 * limits of double. Only formatLabelUsesTheDefaultLocale touches shared state, the default locale,
 * and it puts that back before comparing.
 */
#include "AxisLabels.h"

#include <QtTest>

#include <cfloat>
#include <cmath>

namespace {

// Formats each value in order with the given locale, so a whole list of labels compares in one
// QCOMPARE.
QStringList Texts(const std::vector<double>& values, const QLocale& locale) {
    QStringList texts;
    for (const double value : values)
        texts << FormatLabel(value, locale);
    return texts;
}

} // namespace

class TestAxisLabels : public QObject {
    Q_OBJECT

private slots:
    void stepSequenceRunsOneTwoFive();
    void labelStep_data();
    void labelStep();
    void labelValues_data();
    void labelValues();
    void labelsStayOnTheAxis_data();
    void labelsStayOnTheAxis();
    void formatLabel_data();
    void formatLabel();
    void formatLabelUsesTheDefaultLocale();
};

// Starting from 0.1, each call must give the next value of the 1, 2, 5 pattern across decades.
// QCOMPARE compares doubles fuzzily, so a step such as 0.2 need not match bit for bit.
void TestAxisLabels::stepSequenceRunsOneTwoFive() {
    const QList<double> expected{0.2, 0.5, 1, 2, 5, 10, 20, 50, 100};
    double step = 0.1;
    for (const double next : expected) {
        step = NextLabelStep(step);
        QCOMPARE(step, next);
    }
}

// Each row gives the range, the axis increment (0 for none), the axis length, the label size and
// the step expected back.
void TestAxisLabels::labelStep_data() {
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("increment");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("step");

    // 300 / (13 + 1) rounds to 21 labels of room.
    QTest::newRow("SWR axis keeps its 0.1") << 1.0 << 3.0 << 0.1 << 300 << 13 << 0.1;
    // With no increment, a range of 1 or more gets no step finer than 1, although 0.1 would fit
    // here as in the row above.
    QTest::newRow("same values without increment") << 1.0 << 3.0 << 0.0 << 300 << 13 << 1.0;
    QTest::newRow("range of exactly 1 starts at whole steps")
        << 0.0 << 1.0 << 0.0 << 300 << 13 << 1.0;
    // Length 100 gives 100 / 14, about 7 labels of room. Over 1 to 3, a step of 0.2 needs 11
    // labels, so the sequence goes on to 0.5, which needs 5.
    QTest::newRow("increment too fine for the room") << 1.0 << 3.0 << 0.1 << 100 << 13 << 0.5;
    // Over a range of 0.5, a step of 0.1 needs 6 labels and fits in the 7 labels of room.
    QTest::newRow("range below 1 takes the finest fitting step")
        << 0.0 << 0.5 << 0.0 << 100 << 13 << 0.1;
    // Less room than one label plus one gives the 1e-12 floor, the same step the zero and empty
    // ranges below expect.
    QTest::newRow("room below one label") << 0.0 << 10.0 << 0.0 << 5 << 13 << 1e-12;
    QTest::newRow("label size 0 leaves room for one") << 0.0 << 10.0 << 0.0 << 100 << 0 << 10.0;
    // 45 / (9 + 1) = 4.5 rounds to 4, and 5 / 2 = 2.5 rounds to 2 <= 4.
    QTest::newRow("room rounds half to even") << 0.0 << 5.0 << 0.0 << 45 << 9 << 2.0;
    // 5 * 10 / 100 = 0.5 rounds to 0: 50 / 5 = 10 labels, so a step of 1 fits.
    QTest::newRow("separation rounds half to even") << 0.0 << 10.0 << 0.0 << 50 << 5 << 1.0;
    // Room is 1000 / 14, about 71 labels. A step of 1e10 over 1e12 would need 101 labels; 2e10
    // needs 51.
    QTest::newRow("huge range stays below 2^31-1 steps")
        << 0.0 << 1e12 << 0.0 << 1000 << 13 << 2e10;
    // A range of width zero, the empty chart's 0 to 0 included, expects the same 1e-12 step as too
    // little room does.
    QTest::newRow("zero range") << 5.0 << 5.0 << 0.0 << 300 << 13 << 1e-12;
    QTest::newRow("empty chart") << 0.0 << 0.0 << 0.0 << 300 << 13 << 1e-12;
    // The span overflows; the steps are counted on its halves.
    QTest::newRow("-1e308 to 1e308") << -1e308 << 1e308 << 0.0 << 300 << 13 << 1e307;
    // The sequence ends at 1e308 even where the room asks for more.
    QTest::newRow("wider than 1e308 in room for one")
        << -DBL_MAX << DBL_MAX << 0.0 << 13 << 13 << 1e308;
}

// Compares relative to the expected step, within 1e-9 of it, because steps run from 1e-12 to
// 1e308. The message prints all 17 digits of the step returned.
void TestAxisLabels::labelStep() {
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, increment);
    QFETCH(int, length);
    QFETCH(int, size);
    QFETCH(double, step);
    const double actual = LabelStep({minimum, maximum}, increment, length, size);
    QVERIFY2(std::abs(actual - step) <= 1e-9 * step, qPrintable(QString::number(actual, 'g', 17)));
}

// Each row gives a range, a step and the expected label texts from the top down.
void TestAxisLabels::labelValues_data() {
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<QStringList>("texts");

    // Builds "3", "2.9" … "1" by dividing whole tenths, so the expected texts carry none of the
    // drift that adding 0.1 again and again would.
    QStringList swr;
    for (int tenth = 30; tenth >= 10; --tenth)
        swr << QString::number(tenth / 10.0);
    QTest::newRow("21 labels from 3 down to 1") << 1.0 << 3.0 << 0.1 << swr;
    QTest::newRow("whole steps") << 1.0 << 3.0 << 1.0 << QStringList{"3", "2", "1"};
    // The first label is the largest multiple of 0.5 at or below 2.35, which is 2, and the last is
    // 1, the lowest one above 0.95.
    QTest::newRow("first label below the upper end")
        << 0.95 << 2.35 << 0.5 << QStringList{"2", "1.5", "1"};
    QTest::newRow("through zero") << -2.5 << 2.5 << 1.0 << QStringList{"2", "1", "0", "-1", "-2"};
    QTest::newRow("zero range: one label") << 5.0 << 5.0 << 1e-12 << QStringList{"5"};
    QTest::newRow("empty chart: a single 0") << 0.0 << 0.0 << 1e-12 << QStringList{"0"};
    // The ends are 5e-11 apart; a 1e-12 step would lay about 50 labels over that, yet only one is
    // expected.
    QTest::newRow("ends closer than 1e-10") << 1.0 << 1.00000000005 << 1e-12 << QStringList{"1"};
    QTest::newRow("neighbours print the same")
        << 1e20 << 2e20 << 1.0 << QStringList{"200,000,000,000,000,000,000"};
    // No multiple of 0.1 lies between 1.01 and 1.09, so no label at all is expected.
    QTest::newRow("range narrower than the step") << 1.01 << 1.09 << 0.1 << QStringList{};
    QTest::newRow("a single label below the range moves to its upper end")
        << 1.01 << 1.01000000001 << 0.1 << QStringList{"1.01"};
}

// The C locale keeps the expected texts the same whatever locale the machine uses.
void TestAxisLabels::labelValues() {
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(QStringList, texts);
    QCOMPARE(Texts(LabelValues({minimum, maximum}, step), QLocale::c()), texts);
}

// Whatever the range, the labelling ends, and every label reads as a number
// and lies on the axis: at most a millionth of a step beyond an end.
void TestAxisLabels::labelsStayOnTheAxis_data() {
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("increment");
    QTest::addColumn<double>("first");
    QTest::addColumn<int>("count");

    // The upper end's label is wider than the axis: the step falls to 1e-12,
    // far below the resolution of the doubles around 1e300.
    QTest::newRow("label wider than the axis") << 0.0 << 1e300 << 5 << 0.0 << 1e300 << 1;
    // A one-decade range at 1e300 on a 5-pixel axis also expects a single label at the upper end.
    QTest::newRow("short axis, huge values") << 1e299 << 1e300 << 5 << 0.0 << 1e300 << 1;
    // The step 0.0005 lies below the relative tolerance of 1e-12 * 6e8.
    QTest::newRow("step finer than the tolerance")
        << 596877881.15 << 596877881.16 << 300 << 0.0 << 596877881.16 << 21;
    // A label on a negative lower end falls outside (lower - 1e-12) / (1 + 1e-12).
    QTest::newRow("-1e308 to 1e308") << -1e308 << 1e308 << 300 << 0.0 << 1e308 << 20;
    // With room for 21 labels, 17 are expected: from 1.6e308 down in steps of 2e307 to -1.6e308,
    // inside DBL_MAX.
    QTest::newRow("the largest doubles") << -DBL_MAX << DBL_MAX << 300 << 0.0 << 1.6e308 << 17;
    // Ranges among the subnormal doubles, here and in the next row, each expect a single label.
    QTest::newRow("subnormal spread") << 4.9e-324 << 1e-323 << 300 << 0.0 << 1e-323 << 1;
    QTest::newRow("around the smallest double") << -5e-324 << 5e-324 << 300 << 0.0 << 5e-324 << 1;
    // 0, the multiple of the step nearest below the upper end, lies 1e-117 above it.
    QTest::newRow("fourteen digits alike near -1e-117")
        << -1.1725540106225486e-117 << -1.1725540106225305e-117 << 300 << 0.0
        << -1.1725540106225305e-117 << 1;
    // Zooms 1e-10 wide on the SWR axis: 50 lies within 1e-12 * 50 of either
    // range, but a tenth of it away.
    QTest::newRow("SWR zoom just above 50")
        << 50.000000000001741 << 50.000000000101743 << 300 << 0.1 << 0.0 << 0;
    QTest::newRow("SWR zoom just below 50")
        << 49.99999999990 << 49.99999999999 << 300 << 0.1 << 49.99999999999 << 1;
}

// Chains LabelStep into LabelValues with 13 as the label size. It then checks the count, the first
// value, and that each value stays within the ends and formats as a number.
void TestAxisLabels::labelsStayOnTheAxis() {
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, length);
    QFETCH(double, increment);
    QFETCH(double, first);
    QFETCH(int, count);
    constexpr int labelHeight = 13;
    const double step = LabelStep({minimum, maximum}, increment, length, labelHeight);
    const std::vector<double> values = LabelValues({minimum, maximum}, step);
    QCOMPARE(static_cast<int>(values.size()), count);
    if (count > 0)
        QCOMPARE(values.front(), first);
    // The slack is a millionth of the smaller of step and range. For example, step 0.1 over range
    // 2 allows 1e-7, and a zero-width range allows none.
    const double sliver = 1e-6 * std::min(step, maximum - minimum);
    for (const double value : values) {
        QVERIFY2(value <= maximum + sliver && value >= minimum - sliver,
                 qPrintable(QString::number(value, 'g', 17)));
        // No label text may contain an N, so no label reads as something other than a number.
        QVERIFY(!FormatLabel(value).contains(QLatin1String("N")));
    }
}

// The rows expect the locale's grouping and decimal signs, at most three decimals, no trailing
// zeros, and halves rounded away from zero. Values below half a thousandth print as 0 with no
// sign.
void TestAxisLabels::formatLabel_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("grouped, three decimals") << 1234.5678 << english << "1,234.568";
    QTest::newRow("German separators") << 1234.5678 << german << "1.234,568";
    QTest::newRow("whole number") << 3.0 << english << "3";
    QTest::newRow("no trailing zeros") << 2.5 << english << "2.5";
    QTest::newRow("millions, negative") << -1234567.1 << english << "-1,234,567.1";
    QTest::newRow("binary noise of a step") << 2.9000000000000004 << english << "2.9";
    // 0.0625 is exactly representable in binary, so this is a true half, and it rounds up to
    // 0.063.
    QTest::newRow("half rounds away from zero") << 0.0625 << english << "0.063";
    QTest::newRow("rounds up across the point") << 9.9996 << english << "10";
    QTest::newRow("tiny value") << 1e-12 << english << "0";
    QTest::newRow("tiny negative value") << -1e-12 << english << "0";
    QTest::newRow("zero") << 0.0 << english << "0";
    QTest::newRow("smallest shown") << 0.0005 << english << "0.001";
}

void TestAxisLabels::formatLabel() {
    QFETCH(double, value);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(FormatLabel(value, locale), text);
}

// Saves the default locale, switches to US English, formats, and restores the locale before
// comparing. A failing QCOMPARE returns early, so comparing first could leave the default changed
// for later tests.
void TestAxisLabels::formatLabelUsesTheDefaultLocale() {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString text = FormatLabel(1234.5678);
    QLocale::setDefault(before);
    QCOMPARE(text, QStringLiteral("1,234.568"));
}

// These checks need no application object, so the test runs without one.
QTEST_APPLESS_MAIN(TestAxisLabels)
#include "TestAxisLabels.moc"
