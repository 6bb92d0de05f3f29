#pragma once
// Stored values the program cannot use as they stand, named on standard error, and the safe conversions of stored
// numbers. Start-up names its rows with the same words (startup_notes.h); values read at every tick or every ad are
// named once, not flooded.
#include <QString>
#include <optional>

namespace station::convert {

// A stored value as read: the file's name as the operator knows it ("Settings.ini"), its section, key and text
// (a null text for a missing key).
struct StoredValue {
    QString file, section, key, value;
};

// "<at> is "<value>", not <expected>: <outcome>", or "<at> is missing: <outcome>" for a null value.
QString valueNote(const QString& at, const QString& value, const QString& expected, const QString& outcome);
// The same line for a stored value: "Settings.ini [Logo] Left is "1e300", not a number from 0 to 19200: 19200 is used".
QString valueNote(const StoredValue& v, const QString& expected, const QString& outcome);

// Writes a line on standard error unless this process has written the same line before.
void noteOnce(const QString& line);
// Forgets the lines written (a fresh process; tests start from here).
void forgetNotes();

// A number held to the int range, rounded halves to even; NaN gives 0. Every stored number that becomes an int
// goes through here: a cast of a double beyond the range is undefined.
int saturatedInt(double v);

// A stored number (a length, a place, a count), read with the tolerant leading-number rule and held to lo..hi
// (lo <= hi). A missing or blank value is the fallback (itself held) without a note; any other text that is not
// wholly a number in that range is named once (noteOnce) with the number used instead. The stored file is not touched.
double heldNumber(const StoredValue& v, double lo, double hi, double fallback = 0);

// A stored number read whole (a slider's position, a count), held to lo..hi (lo <= hi). Nothing for a missing or
// blank value (no note) and for a text that is not wholly a number (named once: it is not used); a number outside
// the range is named once with the number used instead.
std::optional<double> heldWholeNumber(const StoredValue& v, double lo, double hi);

// A stored number read whole (a count the program keeps), used only when it lies in lo..hi: nothing for a missing
// or blank value (no note), and nothing, named once, for any other text that is not wholly a number in the range.
std::optional<double> wholeNumberIn(const StoredValue& v, double lo, double hi);

} // namespace station::convert
