/*
 * Converts between text and numbers, times, durations and dates. scanNumber is the one number
 * scanner: leadingNumber reads a number at the start of the text and ignores what follows, while
 * wholeNumber accepts only text that is nothing but a number apart from blanks. Rounding results
 * are bounded by clampToLongLong. Times use the system locale's AM/PM texts, falling back to "AM"
 * and "PM". Dates are printed and parsed with the same four-digit-year form of the locale's short
 * format, so dateText and parseDateText agree.
 */
#include "core/convert/convert.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace station::convert {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A number spelled at text[pos...]: optional sign, digits with an optional fraction, an optional exponent; or "&H"
// hexadecimal / "&O" octal digits. Sets end to the first character after the number; false when none is there.
bool scanNumber(const QString& text, qsizetype pos, double& value, qsizetype& end)
{
    const qsizetype n = text.size();
    qsizetype i = pos;
    // "&H" or "&O" starts a hex or octal number. For example, "&H1F" gives 1 then 1*16+15 = 31.
    // Any other character after "&" falls to the decimal scan, which fails at the "&".
    if (i + 1 < n && text[i] == u'&') {
        const QChar radixChar = text[i + 1].toUpper();
        int radix = radixChar == u'H' ? 16 : radixChar == u'O' ? 8 : 0;
        if (radix) {
            qsizetype j = i + 2;
            double v = 0;
            bool any = false;
            for (; j < n; ++j) {
                int d = -1;
                const QChar c = text[j];
                if (isDigit(c)) d = c.unicode() - u'0';
                else if (radix == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F') d = c.toUpper().unicode() - u'A' + 10;
                if (d < 0 || d >= radix) break;
                v = v * radix + d;
                any = true;
            }
            // A prefix with no valid digit after it is no number. For example, "&H" alone or "&O8"
            // fails, since 8 is not an octal digit.
            if (!any) return false;
            value = v;
            end = j;
            return true;
        }
    }
    qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    qsizetype digitsFrom = i;
    while (i < n && isDigit(text[i])) ++i;
    qsizetype intDigits = i - digitsFrom;
    qsizetype fracDigits = 0;
    if (i < n && text[i] == u'.') {
        qsizetype f = i + 1;
        while (f < n && isDigit(text[f])) ++f;
        fracDigits = f - (i + 1);
        // A dot is taken only when digits stand on at least one side. "5." reads as 5 and ".5" as
        // 0.5, but a lone "." fails below.
        if (intDigits || fracDigits) i = f;
    }
    if (!intDigits && !fracDigits) return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype e = i + 1;
        if (e < n && (text[e] == u'+' || text[e] == u'-')) ++e;
        qsizetype expFrom = e;
        while (e < n && isDigit(text[e])) ++e;
        // An exponent counts only when it has digits. "2e" reads as 2, with end at the "e".
        if (e > expFrom) i = e;
    }
    bool ok = false;
    double v = text.mid(start, i - start).toDouble(&ok);
    if (!ok) {
        // toDouble refuses values it cannot hold (overflow); such a text reads as no number at all.
        return false;
    }
    value = v;
    end = i;
    return true;
}

long long clampToLongLong(double v)
{
    if (std::isnan(v)) return 0;
    constexpr double lo = double(std::numeric_limits<long long>::min());
    // Values at or beyond either bound are clamped, because casting them to long long would not be
    // defined. NaN gives 0.
    constexpr double hi = 9223372036854774784.0; // the largest double below 2^63
    if (v <= lo) return std::numeric_limits<long long>::min();
    if (v >= hi) return std::numeric_limits<long long>::max();
    return static_cast<long long>(v);
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString amText()
{
    QString s = QLocale::system().amText();
    return s.isEmpty() ? QStringLiteral("AM") : s;
}
QString pmText()
{
    QString s = QLocale::system().pmText();
    return s.isEmpty() ? QStringLiteral("PM") : s;
}

// Parses a whole non-negative decimal number of at most 9 digits.
bool smallNumber(const QString& s, int& v)
{
    // At most 9 digits keeps v within 999,999,999, so it fits an int.
    if (s.isEmpty() || s.size() > 9) return false;
    v = 0;
    for (QChar c : s) {
        if (!isDigit(c)) return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    return true;
}

QString shortDateFormat()
{
    const QLocale loc = QLocale::system();
    // The C locale gets the fixed form "M/d/yyyy".
    if (loc.language() == QLocale::C) return QStringLiteral("M/d/yyyy");
    QString f = loc.dateFormat(QLocale::ShortFormat);
    // A two-digit year ("yy" not followed by two more) is widened to four digits.
    QString out;
    for (qsizetype i = 0; i < f.size();) {
        if (f[i] == u'\'') { // quoted literal text is copied as it stands
            qsizetype j = f.indexOf(u'\'', i + 1);
            // An unclosed quote copies everything to the end.
            if (j < 0) j = f.size() - 1;
            out += f.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (f[i] == u'y') {
            qsizetype j = i;
            while (j < f.size() && f[j] == u'y') ++j;
            // For example, "d/M/yy" becomes "d/M/yyyy". A run of 4 or more y's is kept as written.
            out += (j - i) >= 4 ? f.mid(i, j - i) : QStringLiteral("yyyy");
            i = j;
            continue;
        }
        out += f[i++];
    }
    return out;
}

} // namespace

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    double v = 0;
    qsizetype end = 0;
    // Anything that is not a number at the start gives 0, and trailing text is ignored. For
    // example, " 12 minutes" reads as 12.
    if (!scanNumber(text, i, v, end) || !std::isfinite(v)) return 0;
    return v;
}

std::optional<double> wholeNumber(const QString& text)
{
    qsizetype i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    while (n > i && isBlank(text[n - 1])) --n;
    if (i >= n) return std::nullopt;
    double v = 0;
    qsizetype end = 0;
    // Text after the number makes it no number: "12x" gives none, while " 12 " gives 12.
    if (!scanNumber(text, i, v, end) || end != n || !std::isfinite(v)) return std::nullopt;
    return v;
}

long long roundHalfEven(double v)
{
    // Infinities clamp to the long long bounds.
    if (!std::isfinite(v)) return std::isnan(v) ? 0 : clampToLongLong(v);
    double r = std::round(v);                 // halves away from zero
    // Exact halves go to the even neighbour. For example, 2.5 gives 2*round(1.25) = 2, 3.5 gives
    // 2*round(1.75) = 4, and -2.5 gives -2.
    if (std::fabs(v - std::trunc(v)) == 0.5) // a half: take the even neighbour
        r = 2.0 * std::round(v / 2.0);
    return clampToLongLong(r);
}

long long intFloor(double v) { return clampToLongLong(std::floor(v)); }

QString numberText(double v)
{
    if (std::isnan(v)) return QStringLiteral("0");
    // Whole values below 1e15 print without a fraction. Other values print with 15 significant
    // digits.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15);
}

QString startTimeText(const QTime& t)
{
    const QTime time = t.isValid() ? t : QTime(0, 0);
    int h12 = time.hour() % 12;
    // Hour 0 shows as 12 AM, and hour 13 as 01 PM.
    if (h12 == 0) h12 = 12;
    return twoDigits(h12) + u':' + twoDigits(time.minute()) + u':' + twoDigits(time.second()) + u' '
        + (time.hour() < 12 ? amText() : pmText());
}

QTime parseStartTime(const QString& text)
{
    QString s = text.trimmed();
    int designator = 0; // 1 morning, 2 afternoon
    const QString am = amText(), pm = pmText();
    auto takeSuffix = [&](const QString& suffix, int kind) {
        // A suffix is taken only when text precedes it, and the first match wins. The locale's
        // texts are tried before the English ones.
        if (!designator && !suffix.isEmpty() && s.size() > suffix.size() && s.endsWith(suffix, Qt::CaseInsensitive)) {
            s.chop(suffix.size());
            s = s.trimmed();
            designator = kind;
        }
    };
    takeSuffix(am, 1);
    takeSuffix(pm, 2);
    takeSuffix(QStringLiteral("AM"), 1);
    takeSuffix(QStringLiteral("PM"), 2);
    const QStringList parts = s.split(u':');
    if (parts.size() < 2 || parts.size() > 3) return {};
    int h = 0, m = 0, sec = 0;
    if (!smallNumber(parts[0], h) || !smallNumber(parts[1], m)) return {};
    if (parts.size() == 3 && !smallNumber(parts[2], sec)) return {};
    if (m > 59 || sec > 59) return {};
    if (designator) {
        if (h > 12) return {};
        // With a designator, 12 AM becomes hour 0 and 12 PM stays 12. For example, "12:30 AM"
        // gives 00:30.
        h %= 12;
        if (designator == 2) h += 12;
    } else if (h > 23) {
        return {};
    }
    return QTime(h, m, sec);
}

QString durationText(long long seconds)
{
    if (seconds < 0) seconds = 0;
    return QString::number(seconds / 3600) + u':' + QString::number((seconds / 60) % 60) + u':'
        + QString::number(seconds % 60);
}

std::optional<long long> parseDuration(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    const QStringList parts = s.split(u':');
    if (parts.size() > 3) return std::nullopt;
    static constexpr long long weight[3] = {3600, 60, 1};
    long long total = 0;
    // Parts are weighted from the left, hours first. So "1:2" gives 3600 + 120 = 3720 seconds, a
    // single part "90" counts as 90 hours, and "::5" gives 5.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString p = parts[i].trimmed();
        if (p.isEmpty()) continue; // a missing part counts as 0
        int v = 0;
        if (!smallNumber(p, v)) return std::nullopt;
        total += v * weight[i];
    }
    return total;
}

QString addSecondsToTime(const QTime& t, long long seconds)
{
    const long long base = t.isValid() ? t.msecsSinceStartOfDay() / 1000 : 0;
    // Reducing seconds by one day first keeps the sum from overflowing. A negative result wraps
    // round: 00:00:10 minus 20 seconds gives 86390, which is 11:59:50 PM.
    long long s = (base + seconds % 86400) % 86400;
    if (s < 0) s += 86400;
    return startTimeText(QTime(0, 0).addSecs(static_cast<int>(s)));
}

QString timeText(const QTime& t)
{
    if (!t.isValid()) return {};
    const QLocale loc = QLocale::system();
    QString format = loc.timeFormat(QLocale::LongFormat);
    // Removes time-zone fields (runs of "t") together with the blanks before them.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    format.remove(zone);
    return loc.toString(t, format.trimmed());
}

QString dateText(const QDate& d)
{
    if (!d.isValid()) return {};
    return QLocale::system().toString(d, shortDateFormat());
}

QDate parseDateText(const QString& text)
{
    return QLocale::system().toDate(text.trimmed(), shortDateFormat());
}

QString scheduleKey(const QDate& d, const QTime& t) { return dateText(d) + u'-' + startTimeText(t); }

bool isTrue(const QString& text)
{
    const QString s = text.trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    // True for "True" in any case, or for any non-zero whole number. So "-1" is true, while "0"
    // and "yes" are false.
    const auto n = wholeNumber(s);
    return n && *n != 0;
}

} // namespace station::convert
