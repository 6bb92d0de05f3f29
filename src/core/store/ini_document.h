#pragma once
// The text of one INI file as the store sees it: the bytes as read, and an index of its sections and keys pointing
// into those bytes. Edits never touch bytes they do not have to: a new file text is the old one with one range
// replaced, so unknown lines, comments, odd line ends and bytes that are not UTF-8 come back out exactly as they
// went in.
//
// Reading rules: a line (blanks around it ignored) "[" name "]" opens a section, optionally followed by a comment
// starting with ";" or "#"; the name is everything between the first "[" and the last "]". Inside a section a line
// key "=" value holds a key: the key name has blanks around it removed, the value is everything after the first "="
// up to the line end. Lines starting with ";" are comments, as are lines starting with "#" that hold no "=" (a "#"
// line with "=" holds a key whose name starts with "#"). Everything else is kept but not understood.
// Names match without regard to letter case; when a name is there twice, the first one counts.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

namespace station::ini {

struct KeyRec {
    QString name;              // as written, blanks around it removed
    qsizetype lineBegin = 0;   // first byte of the line
    qsizetype lineEnd = 0;     // first byte after the line end
    qsizetype valueBegin = 0;  // first byte after "="
    qsizetype valueEnd = 0;    // the line end (before any carriage return)
};

struct SectionRec {
    QString name;              // as written between the brackets
    qsizetype headerBegin = 0; // first byte of the "[...]" line
    qsizetype end = 0;         // first byte of the next section's line, or the end of the file
    qsizetype insertAt = 0;    // where a new key line goes: after the last key line, or after the header line
    int first = 0;             // index of the first section with this name (the one reads and writes use)
    std::vector<KeyRec> keys;
};

struct Document {
    QByteArray raw;
    std::vector<SectionRec> sections;
    QHash<QString, int> index;  // case-folded name -> first section with that name
    QByteArray eol = "\r\n";    // line end for new lines: the one the file already uses, CRLF for a new file
    // The last section looked up: a walk asks for the same section several times in a row.
    mutable QString lastName;
    mutable int lastIndex = -1;

    static Document parse(const QByteArray& bytes);

    const SectionRec* findSection(const QString& name) const;
    const KeyRec* findKey(const QString& section, const QString& key) const;
    static const KeyRec* findKeyIn(const SectionRec& s, const QString& key);
    QString value(const KeyRec& k) const;

    // The file text after an edit.
    QByteArray withValue(const QString& section, const QString& key, const QString& value) const;
    QByteArray withSection(const QString& name) const;
    QByteArray withoutSection(const QString& name) const;
    QByteArray withoutKey(const QString& section, const QString& key) const;
};

// Names that can be written so that they read back as the same name.
bool validSectionName(const QString& name);
bool validKeyName(const QString& key);
// A value as it is stored: line breaks (which would end the line and start another key) become blanks.
QByteArray encodeValue(const QString& value);
// Bytes of the file as text: UTF-8, or Latin-1 when they are not valid UTF-8 (so no byte is lost).
QString decode(const char* data, qsizetype size);
QString foldName(const QString& name);

} // namespace station::ini
