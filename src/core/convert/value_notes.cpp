/*
 * Builds the one-line notes that name a stored value the program cannot use, and writes each
 * distinct line at most once per process on standard error. The three number readers hold stored
 * text to a range and report through valueNote and noteOnce. heldNumber reads leniently (the whole
 * text as a number, else its leading number), while heldWholeNumber and wholeNumberIn accept only
 * text that is wholly a number. The set of lines already written is a function-local static that
 * noteOnce fills and forgetNotes empties.
 */
#include "value_notes.h"
#include "convert.h"
#include <QSet>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace station::convert {

namespace {
QSet<QString>& written()
{
    // Built on first use and kept for the whole process.
    static QSet<QString> lines;
    return lines;
}

QString rangeText(double lo, double hi)
{
    return QStringLiteral("a number from %1 to %2").arg(numberText(lo), numberText(hi));
}
} // namespace

QString valueNote(const QString& at, const QString& value, const QString& expected, const QString& outcome)
{
    // Only a null text counts as missing; an empty but non-null text takes the quoted form, as in
    // "[Logo] Left is "", not ...".
    if (value.isNull()) return QStringLiteral("%1 is missing: %2").arg(at, outcome);
    return QStringLiteral("%1 is \"%2\", not %3: %4").arg(at, value, expected, outcome);
}

QString valueNote(const StoredValue& v, const QString& expected, const QString& outcome)
{
    QString at = QStringLiteral("[%1] %2").arg(v.section, v.key);
    // The file name leads only when it is known, giving "Settings.ini [Logo] Left" rather than
    // "[Logo] Left".
    if (!v.file.isEmpty()) at = v.file + QLatin1Char(' ') + at;
    return valueNote(at, v.value, expected, outcome);
}

void noteOnce(const QString& line)
{
    // Lines are matched by their exact text, so the same key with a different value is written
    // again.
    if (line.isEmpty() || written().contains(line)) return;
    written().insert(line);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void forgetNotes() { written().clear(); }

int saturatedInt(double v)
{
    if (std::isnan(v)) return 0;
    // Rounding first and clamping in long long keeps the narrowing in range: 3e10 gives INT_MAX
    // and -2.5 gives -2.
    return int(std::clamp<long long>(roundHalfEven(v), INT_MIN, INT_MAX));
}

// The number held, named once when it differs from what is stored.
static double held(const StoredValue& v, std::optional<double> whole, double read, double lo, double hi)
{
    const double used = std::clamp(read, lo, hi);
    // With lo 0 and hi 100, "150" gives 100 and "12abc" gives 12, and each is named; "40" is whole
    // and unchanged, so it is not named.
    if (!whole || *whole != used)
        noteOnce(valueNote(v, rangeText(lo, hi), QStringLiteral("%1 is used").arg(numberText(used))));
    return used;
}

double heldNumber(const StoredValue& v, double lo, double hi, double fallback)
{
    // A non-finite fallback becomes lo before it is clamped.
    if (v.value.trimmed().isEmpty()) return std::clamp(std::isfinite(fallback) ? fallback : lo, lo, hi);
    const auto whole = wholeNumber(v.value);
    return held(v, whole, whole ? *whole : leadingNumber(v.value), lo, hi);
}

std::optional<double> heldWholeNumber(const StoredValue& v, double lo, double hi)
{
    if (v.value.trimmed().isEmpty()) return std::nullopt;
    const auto whole = wholeNumber(v.value);
    // An in-range whole number equals the value used, so it passes without a note.
    if (whole) return held(v, whole, *whole, lo, hi);
    noteOnce(valueNote(v, rangeText(lo, hi), QStringLiteral("it is not used")));
    return std::nullopt;
}

std::optional<double> wholeNumberIn(const StoredValue& v, double lo, double hi)
{
    if (v.value.trimmed().isEmpty()) return std::nullopt;
    const auto whole = wholeNumber(v.value);
    // Unlike heldWholeNumber, a number outside lo..hi is refused rather than clamped.
    if (whole && *whole >= lo && *whole <= hi) return whole;
    noteOnce(valueNote(v, rangeText(lo, hi), QStringLiteral("it is not used")));
    return std::nullopt;
}

} // namespace station::convert
