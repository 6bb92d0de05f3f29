/*
 * Tests the text conversions of station::convert: reading numbers from text, rounding, and turning
 * numbers, start times, durations, dates, clock times and flags into text and back. Most tests run
 * a table of inputs and expected results through one function and tag each failure with its input.
 * Expected start times go through withSystemDesignators first, because the formatted text uses the
 * system locale's AM/PM words. Exact date and time strings are checked only when the system locale
 * is C. Round-trip loops check that parsing a formatted value gives the same value back.
 */
#include "core/convert/convert.h"
#include "qt_print.h"

#include <QLocale>

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace station::convert;

namespace {
// Expected start-time texts are written with "AM"/"PM"; the program uses the system's own designators.
QString withSystemDesignators(const char* text)
{
    QString s = QString::fromUtf8(text);
    const QLocale loc = QLocale::system();
    // chopped(2) drops only the two letters and keeps the space, so "09:05:07 PM" becomes
    // "09:05:07 " followed by the locale's word. A locale with no designator falls back to the
    // plain English word.
    if (s.endsWith(QLatin1String(" AM"))) s = s.chopped(2) + (loc.amText().isEmpty() ? QStringLiteral("AM") : loc.amText());
    else if (s.endsWith(QLatin1String(" PM"))) s = s.chopped(2) + (loc.pmText().isEmpty() ? QStringLiteral("PM") : loc.pmText());
    // Text with no " AM" or " PM" ending comes back unchanged.
    return s;
}
} // namespace

TEST(LeadingNumber, ReadsTheNumberTheTextBeginsWith)
{
    // Hex ("&H") and octal ("&O") prefixes are read. A sign needs a digit right after it ("- 3"
    // gives 0). A bare or unfinished exponent is ignored ("2e" gives 2). A comma ends the number
    // ("1,5" gives 1). An overflowing value such as "1e999" gives 0 rather than infinity.
    const struct { const char* text; double want; } cases[] = {
        {"12abc", 12}, {"", 0}, {"abc", 0}, {" 7", 7}, {"\t 7", 7}, {"3.5", 3.5}, {"-2", -2}, {"+4", 4},
        {"1e3", 1000}, {"1E-1x", 0.1}, {"2e", 2}, {"2e+", 2}, {".5", 0.5}, {"5.", 5}, {".", 0}, {"-", 0},
        {"- 3", 0}, {"&H10", 16}, {"&hff", 255}, {"&O17", 15}, {"&H", 0}, {"&Hxyz", 0}, {"12:30", 12},
        {"1,5", 1}, {"1e999", 0}, {"0", 0}, {"007", 7},
    };
    // EXPECT_DOUBLE_EQ allows a few units of rounding, so "1E-1x" can match 0.1 exactly as
    // written.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.want) << c.text;
}

TEST(WholeNumber, AcceptsOnlyANumberWithBlanksAround)
{
    // Unlike leadingNumber, anything other than blanks after the number gives no value, and so do
    // blank text and overflow.
    const struct { const char* text; std::optional<double> want; } cases[] = {
        {"12", 12}, {" 12 ", 12}, {"-3.25", -3.25}, {"1e3", 1000}, {"&H1F", 31},
        {"12abc", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt}, {"abc", std::nullopt},
        {"1 2", std::nullopt}, {".", std::nullopt}, {"1e999", std::nullopt}, {"-", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeNumber(QString::fromUtf8(c.text)), c.want) << c.text;
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Values beyond the long long
    // range are clamped to its limits, and NaN gives 0.
    const struct { double v; long long want; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3},
        {-0.4, 0}, {7, 7}, {1e300, std::numeric_limits<long long>::max()},
        {-1e300, std::numeric_limits<long long>::min()}, {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.v), c.want) << c.v;
}

TEST(Rounding, IntTakesTheWholePartTowardsMinusInfinity)
{
    // Negative values move away from zero: -2.1 gives -3 and -0.001 gives -1, unlike truncation.
    const struct { double v; long long want; } cases[] = {{2.7, 2}, {-2.1, -3}, {-2, -2}, {0.999, 0}, {-0.001, -1}};
    for (const auto& c : cases) EXPECT_EQ(intFloor(c.v), c.want) << c.v;
}

TEST(NumberText, WholeNumbersHaveNoFraction)
{
    // -0.0 prints without a sign, and 0.1 + 0.2 prints as "0.3" instead of its full binary
    // expansion. Very large values switch to exponent form.
    const struct { double v; const char* want; } cases[] = {
        {12, "12"}, {-3, "-3"}, {0, "0"}, {-0.0, "0"}, {2.5, "2.5"}, {0.1 + 0.2, "0.3"}, {1234567.125, "1234567.125"},
        {1e20, "1e+20"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.v), QString::fromUtf8(c.want)) << c.v;
}

TEST(StartTime, TwelveHourTextWithTwoDigitHour)
{
    // Hour 0 shows as 12 AM and hour 12 as 12 PM, and every hour is padded to two digits.
    const struct { QTime t; const char* want; } cases[] = {
        {QTime(21, 5, 7), "09:05:07 PM"}, {QTime(0, 0, 30), "12:00:30 AM"}, {QTime(12, 0, 0), "12:00:00 PM"},
        {QTime(11, 59, 59), "11:59:59 AM"}, {QTime(23, 59, 59), "11:59:59 PM"}, {QTime(1, 2, 3), "01:02:03 AM"},
    };
    for (const auto& c : cases) EXPECT_EQ(startTimeText(c.t), withSystemDesignators(c.want)) << c.want;
}

TEST(StartTime, ParsesTwelveAndTwentyFourHourTexts)
{
    // The parser accepts lowercase designators, no space before the designator, 24-hour text,
    // surrounding blanks and missing seconds. It rejects hour 13 with PM, 24:00, minute or second
    // 60, a fourth part, a sign, and a designator alone.
    const struct { const char* text; QTime want; } cases[] = {
        {"09:05:07 PM", QTime(21, 5, 7)}, {"12:00:30 AM", QTime(0, 0, 30)}, {"12:00:00 PM", QTime(12, 0)},
        {"9:05 pm", QTime(21, 5)}, {"09:05:07PM", QTime(21, 5, 7)}, {"21:05:07", QTime(21, 5, 7)},
        {" 00:00:00 ", QTime(0, 0)}, {"7:30", QTime(7, 30)},
        {"13:00:00 PM", QTime()}, {"24:00:00", QTime()}, {"10:60:00", QTime()}, {"10:00:60", QTime()},
        {"", QTime()}, {"abc", QTime()}, {"10", QTime()}, {"1:2:3:4", QTime()}, {"-1:00:00", QTime()},
        {"PM", QTime()},
    };
    for (const auto& c : cases) EXPECT_EQ(parseStartTime(QString::fromUtf8(c.text)), c.want) << c.text;
    // A step of 7 seconds covers about 12,343 times spread over the whole day. ASSERT stops at the
    // first mismatch rather than flooding the output.
    for (int s = 0; s < 86400; s += 7) {
        const QTime t = QTime(0, 0).addSecs(s);
        ASSERT_EQ(parseStartTime(startTimeText(t)), t) << s;
    }
}

TEST(Duration, HoursMinutesSecondsWithoutLeadingZeros)
{
    // There is no zero padding and the hours do not wrap: 90000 s is 25:0:0. Negative values print
    // as zero. For example, 3725 = 3600 + 2·60 + 5 gives "1:2:5".
    const struct { long long s; const char* want; } cases[] = {
        {3725, "1:2:5"}, {59, "0:0:59"}, {0, "0:0:0"}, {-5, "0:0:0"}, {1800, "0:30:0"}, {90000, "25:0:0"},
        {360000, "100:0:0"},
    };
    for (const auto& c : cases) EXPECT_EQ(durationText(c.s), QString::fromUtf8(c.want)) << c.s;
}

TEST(Duration, ParsesBackWithMissingPartsAsZero)
{
    // Missing parts count as zero from the right: "2" is 2 hours = 7200, "1:2" is 3600 + 120 =
    // 3720, and "1::5" is 3605. A sign, a fraction, a letter or a fourth part gives no value.
    const struct { const char* text; std::optional<long long> want; } cases[] = {
        {"1:2:5", 3725}, {"0:0:59", 59}, {"25:0:0", 90000}, {"01:02:05", 3725}, {"1::5", 3605}, {"1:2", 3720},
        {"2", 7200}, {"", std::nullopt}, {"a:b:c", std::nullopt}, {"1:2:3:4", std::nullopt},
        {"-1:0:0", std::nullopt}, {"1.5:0:0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseDuration(QString::fromUtf8(c.text)), c.want) << c.text;
    // 360001 covers a three-digit hour: "100:0:1".
    for (long long s : {0ll, 1ll, 59ll, 60ll, 3599ll, 3600ll, 86399ll, 360001ll})
        EXPECT_EQ(parseDuration(durationText(s)), s);
}

TEST(AddSeconds, GoesOnFromMidnight)
{
    // Results wrap around midnight in both directions: 00:00:10 minus 20 s gives 11:59:50 PM, and
    // three whole days plus 5 s gives 12:00:05 AM.
    const struct { QTime t; long long s; const char* want; } cases[] = {
        {QTime(21, 0), 1800, "09:30:00 PM"}, {QTime(23, 30), 3600, "12:30:00 AM"}, {QTime(11, 59, 59), 1, "12:00:00 PM"},
        {QTime(0, 0), 86400 * 3 + 5, "12:00:05 AM"}, {QTime(0, 0, 10), -20, "11:59:50 PM"}, {QTime(5, 0), 0, "05:00:00 AM"},
    };
    for (const auto& c : cases) EXPECT_EQ(addSecondsToTime(c.t, c.s), withSystemDesignators(c.want)) << c.want;
}

TEST(DateText, SystemShortDateWithFourDigitYear)
{
    // The test programs run without a locale of their own (C/POSIX).
    const QDate d(2024, 12, 31);
    const QString text = dateText(d);
    EXPECT_TRUE(text.contains(QStringLiteral("2024"))) << text.toStdString();
    EXPECT_EQ(parseDateText(text), d);
    EXPECT_EQ(parseDateText(dateText(QDate(2031, 1, 2))), QDate(2031, 1, 2));
    EXPECT_FALSE(parseDateText(QStringLiteral("no date")).isValid());
    // An invalid date gives an empty string rather than some placeholder text.
    EXPECT_EQ(dateText(QDate()), QString());
    // Under the C locale the short date is M/d/yyyy without leading zeros. scheduleKey joins that
    // date to the start-time text with a hyphen.
    if (QLocale::system().language() == QLocale::C) {
        EXPECT_EQ(text, QStringLiteral("12/31/2024"));
        EXPECT_EQ(dateText(QDate(2025, 3, 4)), QStringLiteral("3/4/2025"));
        EXPECT_EQ(scheduleKey(d, QTime(21, 0)), QStringLiteral("12/31/2024-09:00:00 PM"));
    }
}

TEST(TimeText, SystemLongTimeFormatWithoutTheZone)
{
    const QString text = timeText(QTime(21, 5, 7));
    EXPECT_TRUE(text.contains(QStringLiteral("05:07"))) << text.toStdString();
    // The "t" format gives the time-zone name, so this checks that the zone is left out.
    EXPECT_FALSE(text.contains(QLocale::system().toString(QDateTime::currentDateTime(), QStringLiteral("t"))));
    EXPECT_EQ(timeText(QTime()), QString());
    if (QLocale::system().language() == QLocale::C) {
        // Under the C locale the long time is the 24-hour HH:mm:ss form.
        EXPECT_EQ(text, QStringLiteral("21:05:07"));
    }
}

TEST(Flags, TextsAndReadBack)
{
    EXPECT_EQ(boolText(true), QStringLiteral("True"));
    EXPECT_EQ(boolText(false), QStringLiteral("False"));
    EXPECT_EQ(checkText(true), QStringLiteral("1"));
    EXPECT_EQ(checkText(false), QStringLiteral("0"));
    // isTrue accepts "true" in any case after trimming, or a number that is not zero ("-1",
    // "2.5"). "0.0", "yes" and text with anything after "True" count as false.
    const struct { const char* text; bool want; } cases[] = {
        {"True", true}, {"TRUE", true}, {"true", true}, {" True ", true}, {"1", true}, {"-1", true}, {"2.5", true},
        {"False", false}, {"0", false}, {"", false}, {"yes", false}, {"Truex", false}, {"0.0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isTrue(QString::fromUtf8(c.text)), c.want) << c.text;
}
