// Fuzzes the INI reader and the edits of the store: any bytes parse without a fault into an index that stays inside
// the text, and an edit changes what it should and nothing else.
#include "core/store/ini_document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fuzzer/FuzzedDataProvider.h>

using namespace station::ini;

namespace {

// Filled in before the parse, so any later failure prints the full percent-encoded input.
std::string current; // the case being run, printed when a check fails

void check(bool ok)
{
    if (ok) return;
    std::fprintf(stderr, "check failed: %s\n", current.c_str());
    // Aborting makes libFuzzer record the input as a crash.
    std::abort();
}

// Sections must come in order without overlapping: each header starts at or after the previous
// section's end. Every key line must sit inside its section and every value inside its line. Each
// name must be found again by findSection.
void checkBounds(const Document& d)
{
    const qsizetype n = d.raw.size();
    qsizetype prevEnd = 0;
    for (const SectionRec& s : d.sections) {
        check(s.headerBegin >= prevEnd && s.headerBegin < s.end && s.end <= n);
        check(s.insertAt > s.headerBegin && s.insertAt <= s.end);
        for (const KeyRec& k : s.keys) {
            check(k.lineBegin >= s.headerBegin && k.lineEnd <= s.end && k.lineBegin < k.lineEnd);
            check(k.valueBegin > k.lineBegin && k.valueBegin <= k.valueEnd && k.valueEnd <= k.lineEnd);
            check(!k.name.isEmpty());
        }
        check(d.findSection(s.name) != nullptr);
        prevEnd = s.end;
    }
}

// Every section name in order, and every value that ReadValue would give, except those of one section.
struct Picture {
    QStringList names;
    QList<QStringList> values;
};
// Each row takes its keys from the section findSection returns, so duplicate sections repeat one
// row. With exceptKey null, the whole matching section is skipped. Otherwise only the matching key
// is skipped, and only where findKey finds it. Before a WriteValue that adds a key, nothing is
// skipped, and after it the new key is.
Picture pictureOf(const Document& d, const QString& except, const QString& exceptKey = {})
{
    Picture p;
    const QString folded = foldName(except);
    for (const SectionRec& s : d.sections) {
        p.names << s.name;
        QStringList row;
        const bool skipSection = foldName(s.name) == folded;
        const SectionRec* first = d.findSection(s.name);
        check(first != nullptr);
        for (const KeyRec& k : first->keys) {
            const KeyRec* edited = exceptKey.isNull() ? nullptr : d.findKey(s.name, exceptKey);
            if (skipSection && (exceptKey.isNull() || (edited && edited->name.compare(k.name, Qt::CaseInsensitive) == 0)))
                continue;
            const KeyRec* firstKey = d.findKey(s.name, k.name);
            check(firstKey != nullptr);
            row << k.name << d.value(*firstKey);
        }
        p.values << row;
    }
    return p;
}

} // namespace

// The first bytes choose the operation and three strings; the remaining bytes are the INI text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int op = in.ConsumeIntegralInRange(0, 3);
    const QString section = QString::fromUtf8(in.ConsumeRandomLengthString(24));
    const QString key = QString::fromUtf8(in.ConsumeRandomLengthString(24));
    const QString value = QString::fromUtf8(in.ConsumeRandomLengthString(48));
    const std::string rest = in.ConsumeRemainingBytesAsString();
    current = "op " + std::to_string(op) + " section [" + section.toUtf8().toPercentEncoding().toStdString() + "] key [" + key.toUtf8().toPercentEncoding().toStdString()
        + "] value [" + value.toUtf8().toPercentEncoding().toStdString() + "] text [" + QByteArray(rest.data(), qsizetype(rest.size())).toPercentEncoding().toStdString() + "]";
    const Document before = Document::parse(QByteArray(rest.data(), qsizetype(rest.size())));
    checkBounds(before);
    for (const SectionRec& s : before.sections) {
        // Decodes every value, so decoding faults show up even when the edit is skipped.
        for (const KeyRec& k : s.keys) (void)before.value(k);
    }
    // An invalid section name ends the case once the parse checks have passed.
    if (!validSectionName(section)) return 0;

    switch (op) {
    case 0: { // WriteValue
        if (!validKeyName(key)) return 0;
        const Document after = Document::parse(before.withValue(section, key, value));
        checkBounds(after);
        const KeyRec* k = after.findKey(section, key);
        // What value() reads back must equal the encoded form of the written value.
        check(k && after.value(*k) == QString::fromUtf8(encodeValue(value)));
        Picture a = pictureOf(before, section, key), b = pictureOf(after, section, key);
        // With no such section before, the edit must append exactly one section holding only this
        // key.
        if (!before.findSection(section)) {
            // a new section at the end, holding the key alone
            check(b.names.size() == a.names.size() + 1 && b.names.back() == section);
            check(after.sections.back().keys.size() == 1);
            b.names.removeLast();
            b.values.removeLast();
        }
        check(a.names == b.names && a.values == b.values);
        break;
    }
    case 1: { // Sections.Add
        // Adding an existing section is not tested.
        if (before.findSection(section)) return 0;
        const Document after = Document::parse(before.withSection(section));
        checkBounds(after);
        check(!after.sections.empty() && after.sections.back().name == section && after.sections.back().keys.empty());
        // Once the last, empty section is dropped, the rest must match the text before.
        Picture a = pictureOf(before, QString()), b = pictureOf(after, QString());
        b.names.removeLast();
        b.values.removeLast();
        check(a.names == b.names && a.values == b.values);
        break;
    }
    case 2: { // Sections.Remove
        const Document after = Document::parse(before.withoutSection(section));
        checkBounds(after);
        check(!after.findSection(section));
        QStringList kept;
        for (const SectionRec& s : before.sections)
            if (foldName(s.name) != foldName(section)) kept << s.name;
        check(pictureOf(after, QString()).names == kept);
        break;
    }
    case 3: { // Keys.Remove
        const Document after = Document::parse(before.withoutKey(section, key));
        checkBounds(after);
        // With the key gone, every other key and section must read as before.
        check(!after.findKey(section, key));
        const Picture a = pictureOf(before, section, key), b = pictureOf(after, section, key);
        check(a.names == b.names && a.values == b.values);
        break;
    }
    }
    return 0;
}
