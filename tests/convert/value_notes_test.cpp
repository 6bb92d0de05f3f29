// Stored numbers that cannot be used as they stand: held to their range, converted to int without overflow, and
// named on standard error once.
#include "core/convert/value_notes.h"
#include "platform/twips.h"
#include "qt_print.h"

#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <limits>

using namespace station;
using namespace station::convert;

namespace {

// What a call wrote on standard error.
template <class F> std::string stderrOf(F&& f)
{
    ::testing::internal::CaptureStderr();
    // CaptureStderr redirects standard error only while f runs, so the result holds only this
    // call's output.
    f();
    return ::testing::internal::GetCapturedStderr();
}

TEST(ValueNotes, SaturatedInt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Rounding ties go to the even neighbour, as in roundHalfEven. The result is clamped to the
    // int range and NaN gives 0, so 2147483647.4 gives INT_MAX.
    struct { double v; int expected; } cases[] = {
        {0, 0}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {1e300, INT_MAX}, {-1e300, INT_MIN}, {inf, INT_MAX},
        {-inf, INT_MIN}, {nan, 0}, {2147483647.4, INT_MAX}, {2147483648.0, INT_MAX}, {-2147483649.0, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(saturatedInt(c.v), c.expected) << c.v;
}

TEST(ValueNotes, TwipsToPixelsSaturates)
{
    struct { double twips; int pixels; } cases[] = {
        {150, 10}, {-150, -10}, {22.5, 2}, {1e300, INT_MAX}, {-1e300, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), INT_MAX},
    };
    // With 15 twips per pixel, 150 gives 10, and 22.5 gives 1.5, which rounds to 2. Results past
    // the int range clamp as in saturatedInt.
    for (const auto& c : cases) EXPECT_EQ(twipsToPixels(c.twips, 15), c.pixels) << c.twips;
}

TEST(ValueNotes, HeldNumber)
{
    struct {
        const char* stored;   // nullptr: the key is missing
        double used;
        const char* note;     // "" when nothing is said
    } cases[] = {
        {nullptr, 100, ""},
        {"", 100, ""},
        {"  ", 100, ""},
        {"300", 300, ""},
        {" 300 ", 300, ""},
        {"0", 0, ""},
        {"1000000", 1000, "Settings.ini [Strip] Top is \"1000000\", not a number from 0 to 1000: 1000 is used\n"},
        {"1e300", 1000, "Settings.ini [Strip] Top is \"1e300\", not a number from 0 to 1000: 1000 is used\n"},
        {"-5", 0, "Settings.ini [Strip] Top is \"-5\", not a number from 0 to 1000: 0 is used\n"},
        {"abc", 0, "Settings.ini [Strip] Top is \"abc\", not a number from 0 to 1000: 0 is used\n"},
        {"12abc", 12, "Settings.ini [Strip] Top is \"12abc\", not a number from 0 to 1000: 12 is used\n"},
    };
    // A missing, empty or blank value quietly uses the default of 100. Out-of-range or non-numeric
    // text is clamped into 0..1000 and named on standard error. The leading number is used, so
    // "12abc" gives 12 and "abc" gives 0.
    for (const auto& c : cases) {
        // Clears the record of values already named, so each case's note is printed again.
        forgetNotes();
        const QString value = c.stored ? QString::fromLatin1(c.stored) : QString();
        // Starting at -1, outside the tested range, shows if heldNumber never assigned a result.
        double used = -1;
        const StoredValue v{"Settings.ini", "Strip", "Top", value};
        const std::string err = stderrOf([&] { used = heldNumber(v, 0, 1000, 100); });
        EXPECT_EQ(used, c.used) << c.stored;
        EXPECT_EQ(err, c.note) << c.stored;
    }
}

TEST(ValueNotes, WholeNumbersUsedOrNot)
{
    struct {
        const char* stored;
        // heldWholeNumber clamps into 0..10 (12 gives 10, -2147483648 gives 0, 1e300 gives 10),
        // while wholeNumberIn gives no value out of range. Both give no value for missing, empty
        // or non-numeric text.
        std::optional<double> held, within;   // heldWholeNumber, wholeNumberIn over 0..10
    } cases[] = {
        {nullptr, {}, {}}, {"", {}, {}}, {"7", 7, 7}, {"abc", {}, {}}, {"12", 10, {}}, {"-2147483648", 0, {}},
        {"1e300", 10, {}},
    };
    for (const auto& c : cases) {
        const QString value = c.stored ? QString::fromLatin1(c.stored) : QString();
        EXPECT_EQ(heldWholeNumber({"Settings.ini", "VideoAd", "Held", value}, 0, 10), c.held) << c.stored;
        EXPECT_EQ(wholeNumberIn({"Settings.ini", "VideoAd", "Within", value}, 0, 10), c.within) << c.stored;
    }
}

// A value read at every tick is named the first time only; another value of the same key is named again.
TEST(ValueNotes, NamedOnce)
{
    // Without this, a note left over from earlier tests for the same value could keep "first"
    // silent.
    forgetNotes();
    const StoredValue v{"Page.ini", "News", "FrmLeft", "1e300"};
    const std::string first = stderrOf([&] { heldNumber(v, 0, 10); });
    const std::string again = stderrOf([&] {
        for (int i = 0; i < 100; ++i) heldNumber(v, 0, 10);
    });
    // The same file, section and key with a different stored text is named again, so a note is
    // remembered per stored text, not only per key.
    const std::string other = stderrOf([&] { heldNumber({"Page.ini", "News", "FrmLeft", "-1"}, 0, 10); });
    EXPECT_EQ(first, "Page.ini [News] FrmLeft is \"1e300\", not a number from 0 to 10: 10 is used\n");
    EXPECT_EQ(again, "");
    EXPECT_EQ(other, "Page.ini [News] FrmLeft is \"-1\", not a number from 0 to 10: 0 is used\n");
}

} // namespace
