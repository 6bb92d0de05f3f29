#pragma once
// The settings store: an INI file read and written through one object. Every call works on the file as it is on
// disk at that moment (the program rewrites some files itself behind the store's back), and every write reaches the
// disk atomically before the call returns (WriteValueLater: soon after, on the store's writer thread): a crash at any
// moment leaves the old file or the new one, never half of it.
//
// Layout: "[name]" opens a section, "key=value" holds a key, blank lines are ignored. Section names match without
// regard to letter case; key names too. Lines the store does not understand (comments, junk) survive a rewrite.
// A missing file, section or key reads as the default. A failed write is dropped, and said once per file on standard
// error (a read-only settings file would otherwise lose every change without a word).
//
// Details callers may meet:
// - Of two sections (or two keys in a section) with one name, the first counts; Sections().Add of a name that is
//   already there adds nothing.
// - A value keeps its blanks; a line break in a value is stored as a blank (it would otherwise start a forged line).
//   Key names lose the blanks around them; a key name that could not be read back (empty, holding "=" or a line
//   break, or starting with "[" or ";") and a section name with a line break are refused: nothing is written. A key
//   may start with "#": only ";" starts a comment line, as in the profile files the station's settings come from.
// - New lines take the line end the file already uses; a new file gets CR LF. Text is UTF-8; lines that are not
//   valid UTF-8 read as Latin-1 and are written back byte for byte.
// - A file that is there but cannot be read (no permission, a folder, over 64 MB) reads as empty and is never
//   written over; a file or folder without any write permission is read-only, for the superuser too.
#include <QString>
#include <QStringList>
#include <memory>

namespace station {

class IniFile;

class IniKey {
public:
    QString Name() const { return name_; }
    QString Value() const { return value_; }

private:
    friend class IniKeys;
    QString name_, value_;
};

class IniKeys {
public:
    int Count() const;
    IniKey Item(int index) const;                      // 1-based, file order; an empty key out of range
    void Remove(const QString& key);

private:
    friend class IniSection;
    IniFile* file_ = nullptr;
    QString section_;
};

class IniSection {
public:
    QString Name() const { return name_; }
    IniKeys Keys() const;

private:
    friend class IniSections;
    IniFile* file_ = nullptr;
    QString name_;
};

class IniSections {
public:
    int Count() const;
    IniSection Item(int index) const;                  // 1-based, file order; an empty section out of range
    void Add(const QString& name);                     // a new empty section after the last one
    void Remove(const QString& name);                  // the section with all its keys

private:
    friend class IniFile;
    IniFile* file_ = nullptr;
};

class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    void setFilePath(const QString& path);
    QString filePath() const;

    QString ReadValue(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // false when the value could not be written (nothing else changes then)
    bool WriteValue(const QString& section, const QString& key, const QString& value);
    // Writes the value atomically on the store's writer thread (ini_later.h) and returns at once; reads of the key
    // see the value from now on. For values written every second from the user-interface thread. false when the
    // section or key name is refused.
    bool WriteValueLater(const QString& section, const QString& key, const QString& value);
    IniSections Sections();

    // Whole-file views, for callers that walk many sections at once (a playlist of thousands of entries).
    QStringList sectionNames() const;
    QStringList keyNames(const QString& section) const;
    // Every section in file order with the values of the given keys, all from one look at the file: row[0] is the
    // section's name, row[1 + i] the value of keys[i] as ReadValue gives it with the default "".
    QList<QStringList> sectionTable(const QStringList& keys) const;

    struct Impl;

private:
    friend class IniSections;
    friend class IniKeys;
    std::unique_ptr<Impl> d;
};

} // namespace station
