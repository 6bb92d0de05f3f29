#pragma once
// The text and number conventions of the station's files and dialogs.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace station::convert {

// The number a text begins with (after leading blanks), 0 when it begins with none: "12abc" 12, "" 0, "abc" 0,
// " 7" 7, "3.5" 3.5, "-2" -2, "1e3" 1000, "&H10" 16.
double leadingNumber(const QString& text);
// The whole text as a number (blanks around it allowed); nothing when it is not a number.
std::optional<double> wholeNumber(const QString& text);
// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
long long roundHalfEven(double v);
// The whole part towards minus infinity (Int): 2.7 -> 2, -2.1 -> -3.
long long intFloor(double v);
// A number as decimal text: whole numbers without a fraction ("12"), others with the digits they need ("2.5").
QString numberText(double v);

// Start-time text: "09:05:07 PM" (two-digit hour on a 12-hour clock, 12 for the hour after midnight and noon).
QString startTimeText(const QTime& t);
// Parses a start-time text (also accepts 24-hour "21:05:07" and a missing seconds part); invalid QTime when not.
QTime parseStartTime(const QString& text);
// Duration text: "1:2:5" for 3725 s; hours not limited to 23. Negative seconds give "0:0:0"; fractions are dropped.
QString durationText(long long seconds);
// Seconds of a duration text "h:m:s" (missing parts count as 0); nothing when it is not one.
std::optional<long long> parseDuration(const QString& text);
// Start-time text of the time of day that lies seconds after t; past midnight it goes on from 12 AM.
QString addSecondsToTime(const QTime& t, long long seconds);

// The system's time text: its long time format without the time zone ("21:05:07" without a locale of its own,
// "9:05:07 PM" where the system writes a 12-hour clock).
QString timeText(const QTime& t);

// Date text: the date in the system's short date form with a four-digit year ("12/31/2024" where the system writes
// month, day and year; "M/d/yyyy" on a system without a locale of its own).
QString dateText(const QDate& d);
QDate parseDateText(const QString& text);
// Day-schedule key: date text, "-", start-time text ("12/31/2024-09:00:00 PM").
QString scheduleKey(const QDate& d, const QTime& t);

// "True"/"False", as the flags are written.
inline QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
// A stored flag read back: "True" in any letter case, or a number other than 0.
bool isTrue(const QString& text);
// Check-box states "1"/"0".
inline QString checkText(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace station::convert
