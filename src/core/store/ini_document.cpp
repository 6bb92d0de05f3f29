/*
 * Parses the bytes of an INI file into section and key records that are byte offsets into those
 * same bytes, and builds each edited text by copying the untouched ranges around one replaced or
 * inserted range. Lookups go through a case-folded index of the first section of each name. The
 * edit functions cut raw at the recorded offsets, so each edit must start from the Document parsed
 * from the current bytes.
 */
#include "core/store/ini_document.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <cstring>

namespace station::ini {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// Key names lose the blanks and tabs around them, as the reader drops them; nothing else.
QStringView trimmedView(const QString& s)
{
    QStringView v(s);
    while (!v.isEmpty() && (v.front() == u' ' || v.front() == u'\t')) v = v.mid(1);
    while (!v.isEmpty() && (v.back() == u' ' || v.back() == u'\t')) v.chop(1);
    return v;
}

bool endsWithNewline(const QByteArray& b) { return !b.isEmpty() && b.back() == '\n'; }

// What ends the text's unfinished last line: a lone carriage return at its end becomes part of the line end.
QByteArray lineCloser(const QByteArray& b, const QByteArray& eol)
{
    // Example: for "x=1\r" only "\n" is added, so the stray carriage return and the new line feed
    // form one CR LF.
    return !b.isEmpty() && b.back() == '\r' ? QByteArray("\n") : eol;
}

// The content of the last line of b (without its line end) is empty or blank.
bool lastLineBlank(const QByteArray& b)
{
    qsizetype e = b.size();
    if (e > 0 && b[e - 1] == '\n') --e;
    if (e > 0 && b[e - 1] == '\r') --e;
    for (qsizetype i = e - 1; i >= 0; --i) {
        const char c = b[i];
        // Reaching the line before with only blanks and carriage returns seen means blank:
        // "x=1\n\n" gives true, "x=1\n" gives false.
        if (c == '\n') return true;
        if (!blank(c) && c != '\r') return false;
    }
    return true;
}

} // namespace

QString decode(const char* data, qsizetype size)
{
    // ASCII reads the same as Latin-1 and as UTF-8, so the cheap conversion serves it.
    bool ascii = true;
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return QString::fromLatin1(data, size);
    if (QByteArrayView(data, size).isValidUtf8()) {
        // QString::fromUtf8 would drop a byte-order mark at the start of a name or value
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(QByteArrayView(data, size));
    }
    return QString::fromLatin1(data, size);
}

QString foldName(const QString& name) { return name.toCaseFolded(); }

bool validSectionName(const QString& name)
{
    return !name.contains(u'\n') && !name.contains(u'\r');
}

bool validKeyName(const QString& key)
{
    const QStringView k = trimmedView(key);
    if (k.isEmpty()) return false;
    if (k.contains(u'=') || k.contains(u'\n') || k.contains(u'\r')) return false;
    const QChar first = k.front();
    // A trimmed name starting with "[" could read back as a header, and one starting with ";" as a
    // comment; an "=" would make parse split the name there.
    return first != u'[' && first != u';';
}

QByteArray encodeValue(const QString& value)
{
    if (!value.contains(u'\n') && !value.contains(u'\r')) return value.toUtf8();
    QString v = value;
    // CR LF is replaced first so that it becomes one blank: "a\r\nb" gives "a b".
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    return v.toUtf8();
}

Document Document::parse(const QByteArray& bytes)
{
    Document d;
    d.raw = bytes;
    const char* p = d.raw.constData();
    const qsizetype n = d.raw.size();
    qsizetype pos = 0;
    // A byte-order mark at the very start is skipped for parsing but stays in raw.
    if (n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) pos = 3;

    if (const void* nl = std::memchr(p, '\n', size_t(n))) {
        const qsizetype at = static_cast<const char*>(nl) - p;
        // The first newline decides the style: "a\r\nb\n" gives CR LF; a text without any newline
        // keeps the default.
        d.eol = (at > 0 && p[at - 1] == '\r') ? QByteArray("\r\n") : QByteArray("\n");
    }

    SectionRec* cur = nullptr;
    while (pos < n) {
        const qsizetype lineBegin = pos;
        const void* nl = std::memchr(p + pos, '\n', size_t(n - pos));
        qsizetype contentEnd = nl ? static_cast<const char*>(nl) - p : n;
        const qsizetype lineEnd = nl ? contentEnd + 1 : n;
        pos = lineEnd;
        if (contentEnd > lineBegin && p[contentEnd - 1] == '\r') --contentEnd;

        qsizetype b = lineBegin, e = contentEnd;
        while (b < e && blank(p[b])) ++b;
        while (e > b && blank(p[e - 1])) --e;
        if (b == e) continue;

        if (p[b] == '[') {
            // the last "]" of the line closes the name; only blanks or a comment may follow it
            qsizetype r = e - 1;
            while (r > b && p[r] != ']') --r;
            // Without a "]" after the "[" (as in "[abc") the line is no header and falls through
            // to the key rules, so "[a=1" holds a key.
            if (r > b) {
                qsizetype after = r + 1;
                while (after < e && blank(p[after])) ++after;
                if (after == e || p[after] == ';' || p[after] == '#') {
                    // This is set before emplace_back, which may move the vector's elements and
                    // leave cur dangling.
                    if (cur) cur->end = lineBegin;
                    d.sections.emplace_back();
                    cur = &d.sections.back();
                    cur->name = decode(p + b + 1, r - b - 1);
                    cur->headerBegin = lineBegin;
                    cur->insertAt = lineEnd;
                    cur->end = n;
                    continue;
                }
            }
        }
        if (p[b] == ';' || !cur) continue;
        const void* eq = std::memchr(p + b, '=', size_t(e - b));
        if (!eq) continue;
        const qsizetype eqAt = static_cast<const char*>(eq) - p;
        qsizetype ke = eqAt;
        while (ke > b && blank(p[ke - 1])) --ke;
        // A line such as "=v" has no name.
        if (ke == b) continue;
        KeyRec k;
        k.name = decode(p + b, ke - b);
        k.lineBegin = lineBegin;
        k.lineEnd = lineEnd;
        // The value keeps its blanks: "k = v" gives " v".
        k.valueBegin = eqAt + 1;
        k.valueEnd = contentEnd;
        cur->keys.push_back(std::move(k));
        // Only key lines move the insertion point, so a new key lands after the last key, above
        // trailing comments and blank lines.
        cur->insertAt = lineEnd;
    }
    // The first section of a name is the one that counts.
    d.index.reserve(qsizetype(d.sections.size()));
    for (int i = 0; i < int(d.sections.size()); ++i) {
        SectionRec& s = d.sections[size_t(i)];
        QString folded = foldName(s.name);
        const auto it = d.index.constFind(folded);
        if (it == d.index.cend()) {
            d.index.insert(std::move(folded), i);
            s.first = i;
        } else {
            s.first = *it;
        }
    }
    return d;
}

const SectionRec* Document::findSection(const QString& name) const
{
    if (sections.empty()) return nullptr;
    // The cache hit needs the exact spelling; another letter case falls through to the index,
    // which finds the same section.
    if (lastIndex >= 0 && name == lastName) return &sections[size_t(lastIndex)];
    auto it = index.constFind(foldName(name));
    if (it == index.cend()) return nullptr;
    lastName = name;
    lastIndex = *it;
    return &sections[size_t(*it)];
}

const KeyRec* Document::findKey(const QString& section, const QString& key) const
{
    const SectionRec* s = findSection(section);
    return s ? findKeyIn(*s, key) : nullptr;
}

const KeyRec* Document::findKeyIn(const SectionRec& s, const QString& key)
{
    const QStringView k = trimmedView(key);
    for (const KeyRec& r : s.keys)
        if (QStringView(r.name).compare(k, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

QString Document::value(const KeyRec& k) const { return decode(raw.constData() + k.valueBegin, k.valueEnd - k.valueBegin); }

QByteArray Document::withValue(const QString& section, const QString& key, const QString& value) const
{
    const QByteArray v = encodeValue(value);
    const SectionRec* s = findSection(section);
    if (!s) {
        QByteArray out = withSection(section);
        out += trimmedView(key).toUtf8() + '=' + v + eol;
        return out;
    }
    const QStringView kn = trimmedView(key);
    for (const KeyRec& r : s->keys)
        if (QStringView(r.name).compare(kn, Qt::CaseInsensitive) == 0) {
            QByteArray out;
            out.reserve(raw.size() + v.size());
            // Only the value bytes change: the key's spelling, the blanks before "=" and the line
            // end stay, and a later key of the same name is untouched.
            out.append(raw.constData(), r.valueBegin);
            out.append(v);
            out.append(raw.constData() + r.valueEnd, raw.size() - r.valueEnd);
            return out;
        }
    QByteArray line;
    // At the end of a text whose last line has no line end, that line is closed first, or the key
    // would join it: "[a]\r\nx=1" gets "\r\n" before "y=2\r\n".
    if (s->insertAt == raw.size() && !endsWithNewline(raw)) line += lineCloser(raw, eol);
    line += kn.toUtf8() + '=' + v + eol;
    QByteArray out;
    out.reserve(raw.size() + line.size());
    out.append(raw.constData(), s->insertAt);
    out.append(line);
    out.append(raw.constData() + s->insertAt, raw.size() - s->insertAt);
    return out;
}

QByteArray Document::withSection(const QString& name) const
{
    QByteArray out = raw;
    // An empty text, or one holding only a byte-order mark, needs no separating line before the
    // header.
    if (!out.isEmpty() && !(out.size() == 3 && out.startsWith("\xEF\xBB\xBF"))) {
        if (!endsWithNewline(out)) out += lineCloser(out, eol);
        if (!lastLineBlank(out)) out += eol; // one empty line between sections
    }
    out += '[' + name.toUtf8() + ']' + eol;
    return out;
}

QByteArray Document::withoutSection(const QString& name) const
{
    const QString folded = foldName(name);
    QByteArray out;
    out.reserve(raw.size());
    qsizetype from = 0;
    for (const SectionRec& s : sections) {
        // Every section of the name is cut, not only the first, each from its header line to the
        // next section's header, with the comments in between.
        if (foldName(s.name) != folded) continue;
        out.append(raw.constData() + from, s.headerBegin - from);
        from = s.end;
    }
    out.append(raw.constData() + from, raw.size() - from);
    return out;
}

QByteArray Document::withoutKey(const QString& section, const QString& key) const
{
    const SectionRec* s = findSection(section);
    if (!s) return raw;
    const QStringView kn = trimmedView(key);
    QByteArray out;
    out.reserve(raw.size());
    qsizetype from = 0;
    for (const KeyRec& r : s->keys) {
        if (QStringView(r.name).compare(kn, Qt::CaseInsensitive) != 0) continue;
        // Every line of that key in the first section of the name is cut with its line end; later
        // sections of the same name keep theirs.
        out.append(raw.constData() + from, r.lineBegin - from);
        from = r.lineEnd;
    }
    out.append(raw.constData() + from, raw.size() - from);
    return out;
}

} // namespace station::ini
