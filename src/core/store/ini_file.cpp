/*
 * Implements the settings store on top of DiskCache and Document. Each read asks the cache for the
 * file as it is on disk now. Each change goes through Impl::modify, which re-reads the file under
 * the shared file lock, lets one edit build the new text and writes it atomically. IniSections,
 * IniSection and IniKeys are handles that keep only the IniFile pointer and a name, so every call
 * on them looks at the file afresh; they must not outlive their IniFile.
 */
#include "core/store/ini_file.h"

#include "core/store/ini_document.h"
#include "core/store/ini_disk.h"
#include "core/store/ini_later.h"

#include <QFile>
#include <functional>
#include <mutex>

namespace station {

struct IniFile::Impl {
    QString path;
    QByteArray nativePath;
    ini::DiskCache cache;

    const ini::Document& doc() { return cache.current(nativePath); }

    // Applies an edit to the file as it is on disk now and writes the result atomically. An edit that returns false
    // changes nothing (and writes nothing).
    // Every write of a file is one read-modify-write under the store's file lock (the thread of LaterWrites writes
    // the same files). before runs first under the lock.
    template <typename Edit>
    bool modify(Edit&& edit, const std::function<void()>& before = {})
    {
        if (nativePath.isEmpty()) return false;
        std::lock_guard lock(ini::LaterWrites::fileLock());
        // The before step runs inside the lock, so no other holder of the file lock can act
        // between it and the write.
        if (before) before();
        const ini::Document* d = cache.forWriting(nativePath);
        if (!d) {
            ini::reportWriteFailure(nativePath, ini::WriteFailure::Unreadable);
            return false;
        }
        QByteArray out;
        if (!edit(*d, out)) return false;
        // An unchanged text is skipped only when the file exists, so an edit of a missing file
        // still creates it.
        if (out == d->raw && cache.exists()) return true; // nothing to change
        if (cache.write(nativePath, out)) return true;
        ini::reportWriteFailure(nativePath, ini::WriteFailure::Unwritable);
        return false;
    }
};

IniFile::IniFile() : d(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;

void IniFile::setFilePath(const QString& path)
{
    if (path == d->path) return;
    d->path = path;
    d->nativePath = QFile::encodeName(path);
    // A new path drops the cached text so that the next read loads the new file; the same path
    // keeps it.
    d->cache.clear();
}

QString IniFile::filePath() const { return d->path; }

QString IniFile::ReadValue(const QString& section, const QString& key, const QString& defaultValue) const
{
    // A value queued by WriteValueLater and not yet written is returned first, so it reads back
    // before it reaches the disk.
    if (auto later = ini::LaterWrites::get().waiting(d->nativePath, section, key)) return *later;
    const ini::Document& doc = d->doc();
    const ini::KeyRec* k = doc.findKey(section, key);
    return k ? doc.value(*k) : defaultValue;
}

bool IniFile::WriteValue(const QString& section, const QString& key, const QString& value)
{
    if (!ini::validSectionName(section) || !ini::validKeyName(key)) return false;
    // Forgetting a queued value of the same key under the lock keeps ReadValue from returning that
    // older value instead of this one.
    return d->modify(
        [&](const ini::Document& doc, QByteArray& out) {
            out = doc.withValue(section, key, value);
            return true;
        },
        [&] { ini::LaterWrites::get().forget(d->nativePath, section, key); });
}

bool IniFile::WriteValueLater(const QString& section, const QString& key, const QString& value)
{
    // A path is needed too, since the queued write is keyed by the native path.
    if (!ini::validSectionName(section) || !ini::validKeyName(key) || d->nativePath.isEmpty()) return false;
    ini::LaterWrites::get().put(d->nativePath, section, key, value);
    return true;
}

IniSections IniFile::Sections()
{
    IniSections s;
    s.file_ = this;
    return s;
}

QStringList IniFile::sectionNames() const
{
    const ini::Document& doc = d->doc();
    QStringList names;
    names.reserve(qsizetype(doc.sections.size()));
    for (const auto& s : doc.sections) names.append(s.name);
    return names;
}

QStringList IniFile::keyNames(const QString& section) const
{
    const ini::Document& doc = d->doc();
    QStringList names;
    // Only the keys of the first section with that name are listed.
    if (const ini::SectionRec* s = doc.findSection(section)) {
        names.reserve(qsizetype(s->keys.size()));
        for (const auto& k : s->keys) names.append(k.name);
    }
    return names;
}

QList<QStringList> IniFile::sectionTable(const QStringList& keys) const
{
    // One call to doc() serves all rows, so the whole table comes from one reading of the file.
    const ini::Document& doc = d->doc();
    QList<QStringList> rows;
    rows.reserve(qsizetype(doc.sections.size()));
    for (const auto& s : doc.sections) {
        QStringList row;
        row.reserve(keys.size() + 1);
        row.append(s.name);
        for (const QString& key : keys) {
            // Each row reads its own section, also when another one before it has the same name (two entries of a
            // playlist that start at the same time each keep their own file).
            const ini::KeyRec* k = doc.findKeyIn(s, key);
            row.append(k ? doc.value(*k) : QString());
        }
        rows.append(std::move(row));
    }
    return rows;
}

int IniSections::Count() const
{
    if (!file_) return 0;
    return int(file_->d->doc().sections.size());
}

IniSection IniSections::Item(int index) const
{
    IniSection s;
    if (!file_) return s;
    const ini::Document& doc = file_->d->doc();
    // An index out of range gives a handle without a file, whose Keys() count is 0.
    if (index < 1 || index > int(doc.sections.size())) return s;
    s.file_ = file_;
    // The handle keeps only the name, so its keys are found by name and come from the first
    // section of that name.
    s.name_ = doc.sections[size_t(index - 1)].name;
    return s;
}

void IniSections::Add(const QString& name)
{
    if (!file_ || !ini::validSectionName(name)) return;
    file_->d->modify([&](const ini::Document& doc, QByteArray& out) {
        // The name is found ignoring letter case: "Show" is not added beside "show".
        if (doc.findSection(name)) return false; // already there: nothing to add
        out = doc.withSection(name);
        return true;
    });
}

void IniSections::Remove(const QString& name)
{
    if (!file_) return;
    file_->d->modify([&](const ini::Document& doc, QByteArray& out) {
        if (!doc.findSection(name)) return false;
        // Every section of that name is removed, duplicates included.
        out = doc.withoutSection(name);
        return true;
    });
}

IniKeys IniSection::Keys() const
{
    IniKeys k;
    k.file_ = file_;
    k.section_ = name_;
    return k;
}

int IniKeys::Count() const
{
    if (!file_) return 0;
    const ini::SectionRec* s = file_->d->doc().findSection(section_);
    return s ? int(s->keys.size()) : 0;
}

IniKey IniKeys::Item(int index) const
{
    IniKey k;
    if (!file_) return k;
    const ini::Document& doc = file_->d->doc();
    const ini::SectionRec* s = doc.findSection(section_);
    if (!s || index < 1 || index > int(s->keys.size())) return k;
    const ini::KeyRec& rec = s->keys[size_t(index - 1)];
    k.name_ = rec.name;
    // The value is read now; the returned key does not follow later changes.
    k.value_ = doc.value(rec);
    return k;
}

void IniKeys::Remove(const QString& key)
{
    if (!file_) return;
    file_->d->modify([&](const ini::Document& doc, QByteArray& out) {
        // A missing key writes nothing; otherwise every line of the key in that section goes.
        if (!doc.findKey(section_, key)) return false;
        out = doc.withoutKey(section_, key);
        return true;
    });
}

} // namespace station
