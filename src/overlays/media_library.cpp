/*
 * Carries out the media-library operations: it locates kind folders under the application path,
 * maps stored paths back into this station's library, and checks, creates and deletes category
 * folders. It also imports files by a temporary copy and rename, and builds the dialogs' category
 * list. Every name the operator types or picks passes isCategoryName before it reaches the file
 * system, whether on adding, deleting or importing. Questions and input go through
 * platform().dialogs().
 */
#include "media_library.h"
#include "listcontrol/mc_listbox.h"
#include <QLabel>
#include "core/convert/value_notes.h"
#include "core/shared/procedures.h"
#include "core/store/store.h"
#include "platform/qt/controls_slider.h"
#include "platform/platform.h"
#include "platform/appfolder/stored_paths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace station::medialib {

void restoreSlider(Slider& s, const QString& section, const QString& key)
{
    const QString stored = IniSett().ReadValue(section, key, QString());
    const convert::StoredValue v{QStringLiteral("Settings.ini"), section, key, stored};
    if (const auto held = convert::heldWholeNumber(v, s.Min(), s.Max())) s.SetValue(convert::saturatedInt(*held));
}

QString kindFolder(const QString& kind) { return platform().path(QStringLiteral("Media/") + kind); }

namespace {
// The libraries' kind folders, as this station names them.
const char* const kKinds[] = {"Logo", "Clock", "Stiker", "FlashAd", "LeftSideAd"};

// Matches in any letter case but returns the table's own spelling, so a stored "logo" still builds
// the folder Media/Logo; any other part gives "".
QString kindNamed(const QString& part)
{
    for (const char* k : kKinds)
        if (part.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return QString::fromLatin1(k);
    return {};
}
} // namespace

QString libraryFile(const QString& stored)
{
    const QStringList parts = storedPathParts(stored);
    const qsizetype n = parts.size();
    // Media/<kind>/<category>/<file>, or Media/<kind>/<file>.
    for (const qsizetype below : {2, 1}) {
        // Too few parts for this layout, so the shallower one is tried.
        if (n < below + 2) continue;
        const QString& media = parts[n - below - 2];
        const QString kind = kindNamed(parts[n - below - 1]);
        if (media.compare(QLatin1String("Media"), Qt::CaseInsensitive) != 0 || kind.isEmpty()) continue;
        const QStringList rest = parts.mid(n - below);
        bool plain = true;
        for (const QString& p : rest) plain = plain && isCategoryName(p);
        // A part that is not one folder name, such as "..", ends the lookup with "" instead of
        // trying the other layout, so the result never leaves the kind folder.
        if (!plain) return {};
        const QString here = kindFolder(kind) + QLatin1Char('/') + rest.join(QLatin1Char('/'));
        // The first layout that matched decides, whether or not the file exists.
        return QFileInfo(here).isFile() ? here : QString();
    }
    return {};
}

QString stationLibraryPath(const QString& stored)
{
    // An empty path, or one naming a file that is there, is returned without any library lookup.
    if (stored.isEmpty() || QFileInfo(stored).isFile()) return stored;
    const QString here = libraryFile(stored);
    return here.isEmpty() ? stored : here;
}

namespace {
QString joined(const QString& folder, const QString& name)
{
    // "Media/Logo/" and "Media/Logo" with "a.swf" both give "Media/Logo/a.swf".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}
} // namespace

bool isCategoryName(const QString& name)
{
    // trimmed() makes an all-space name count as blank; "." and ".." would name the folder itself
    // or its parent.
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.isNull()) return false;
    return true;
}

bool AddCategory(const QString& parent)
{
    const QString name = platform().dialogs().inputBox(QStringLiteral("Please enter a category name"),
                                                       QStringLiteral("Category"));
    if (name.isEmpty()) return false;
    if (!isCategoryName(name)) {
        platform().dialogs().msgBox(kBadCategoryMsg, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Category"));
        return false;
    }
    // The kind folder is never made here: while it is missing no category can be added.
    if (!QFileInfo(parent).isDir()) return false;
    // QDir::mkdir returns false when the folder already exists, so a duplicate name reports
    // failure.
    return QDir(parent).mkdir(name);
}

bool ConfirmDeleteCategory(const QString& name)
{
    return Confirm(QStringLiteral("Are You Sure you wnat to Delete this category?"), QStringLiteral("DELETE"), name);
}

bool DeleteCategory(const QString& parent, const QString& name)
{
    // The name check keeps the deletion inside parent: "" or ".." would otherwise name parent
    // itself or a folder above it.
    if (name.isEmpty() || !isCategoryName(name)) return false;
    return shared::DeleteFolder(joined(parent, name));
}

QString ImportFile(const QString& title, const QString& filter, const QString& folder)
{
    const QString source = platform().dialogs().fileOpen(title, filter);
    if (source.isEmpty()) return {};
    const QString name = shared::GetFileName(source);
    // The source's own file name becomes the target name, so it must pass the same folder-name
    // check.
    if (!isCategoryName(name) || !QFileInfo(source).isFile()) return {};
    const QString target = joined(folder, name);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return {};
    // The temporary file is made in the target folder so that rename() moves it within one file
    // system. It is removed on destruction while auto-remove is set, so every early return leaves
    // nothing behind.
    QTemporaryFile out(joined(folder, QStringLiteral(".import-XXXXXX")));
    if (!out.open()) return {};
    char buf[1 << 16];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0) return {};
        if (n == 0) break;
        if (out.write(buf, n) != n) return {};
    }
    if (!out.flush()) return {};
    // QTemporaryFile creates its file readable by its owner only; the imported file is given owner
    // read/write and read for group and others.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther);
    // rename() replaces a file of that name in one step; the temporary file is gone either way.
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return {};
    // The file now has the target name, so auto-remove is switched off.
    out.setAutoRemove(false);
    return target;
}

bool Confirm(const QString& question, const QString& title, const QString& name)
{
    return platform().dialogs().msgBox(shared::NamedQuestion(question, name), MsgButtons::YesNo, MsgIcon::None,
                                       title) == MsgAnswer::Yes;
}

bool DeleteFile(const QString& path)
{
    const QFileInfo fi(path);
    // A symbolic link passes even when it points at nothing, and QFile::remove deletes the link
    // itself; isDir follows the link, so a link to a folder is refused.
    if (!fi.isFile() && !fi.isSymLink()) return false;
    if (fi.isDir()) return false;
    return QFile::remove(path);
}

McListBox* CategoryList(QWidget* dialog, std::function<void()> onClick)
{
    auto* heading = new QLabel(QStringLiteral("Cetagory"), dialog);
    heading->move(8, 4);
    auto* list = new McListBox(dialog);
    list->InitProperties();
    list->setMode(2);
    list->setGeometry(8, 22, 180, 180);
    // The list calls this when the operator picks a category.
    list->Click = std::move(onClick);
    return list;
}

} // namespace station::medialib
