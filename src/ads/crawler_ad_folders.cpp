/*
 * Lists, checks and fills the ad folders under "Ads". crawlerAdRows turns each sub-folder into a
 * row by opening that folder's adinfo.ini through OpenAdInfo and reading it through IniAd, so the
 * two calls keep that order and share the ini state. LoadAdList pushes the same rows into a
 * ListView. isOneFileName is the single name rule; crawlerAdFile and crawlerAdNameProblem both
 * build on it. copyCrawlerAdFile copies through QSaveFile, so the target name only ever holds a
 * complete copy.
 */
#include "crawler_ad_folders.h"
#include "core/convert/convert.h"
#include "core/shared/procedures.h"
#include "core/store/store.h"
#include "platform/platform.h"
#include "platform/qt/controls_listview.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace station {

namespace {
const QString kInfo = QStringLiteral("Info");

// A value that is not a whole number (an empty or missing key included) or is 1 reads "Active", 0
// reads "Inactive", and any other number, such as 2, gives "".
QString statusText(const QString& active)
{
    const auto n = convert::wholeNumber(active);
    if (!n || *n == 1) return QStringLiteral("Active");
    if (*n == 0) return QStringLiteral("Inactive");
    return {};
}
} // namespace

QString crawlerAdFolder(const QString& name) { return platform().path(QStringLiteral("Ads/") + name); }

QList<CrawlerAdRow> crawlerAdRows(const QString& path)
{
    QList<CrawlerAdRow> rows;
    // Listing order is by name without regard to case, the order the station's folder listings keep everywhere.
    const QStringList names =
        QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        CrawlerAdRow r;
        r.name = name;
        // OpenAdInfo takes the folder name alone and must run before IniAd, which then returns
        // that ad's ini; the reference is fetched again on each pass.
        OpenAdInfo(name);
        IniFile& ini = IniAd();
        r.company = ini.ReadValue(kInfo, QStringLiteral("CompanyName"));
        r.address = ini.ReadValue(kInfo, QStringLiteral("Address"));
        r.startDate = ini.ReadValue(kInfo, QStringLiteral("StartDate"));
        r.endDate = ini.ReadValue(kInfo, QStringLiteral("EndDate"));
        r.status = statusText(ini.ReadValue(kInfo, QStringLiteral("Active")));
        rows << r;
    }
    return rows;
}

void LoadAdList(const QString& path, ListView& list)
{
    list.Clear();
    for (const CrawlerAdRow& r : crawlerAdRows(path))
        list.Add(r.name, {r.company, r.address, r.startDate, r.endDate, r.status});
    // Handles pending events so the refilled list can repaint before the caller goes on.
    QCoreApplication::processEvents();
}

bool isOneFileName(const QString& name)
{
    // The "." and ".." checks come first because neither contains a separator the loop would
    // catch.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.isNull()) return false;
    return true;
}

QString crawlerAdFile(const QString& folder, const QString& name)
{
    if (!isOneFileName(name)) return {};
    // Avoids a doubled separator: "Ads/x/" and "Ads/x" with "a.swf" both give "Ads/x/a.swf".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString crawlerAdNameProblem(const QString& name)
{
    if (name.isEmpty()) return QStringLiteral("Please enter a Ad's name");
    if (!isOneFileName(name))
        return QStringLiteral("The Ad's name becomes the name of its folder: it cannot be \".\" or \"..\" nor hold "
                              "\"/\" or \"\\\". Please enter a different name");
    return {};
}

bool CreateAdFolder(const QString& name)
{
    const QString folder = crawlerAdFolder(name);
    // An existing folder is left as it is; its adinfo.ini is not recreated or emptied.
    if (QFileInfo(folder).isDir()) return true;
    // mkpath also creates "Ads" itself when it is missing.
    QDir().mkpath(folder);
    shared::CreateEmptyFile(folder + QStringLiteral("/adinfo.ini"));
    return false;
}

// "intro.swf" gives "swf" and "a.jpeg" gives "peg"; a name shorter than three characters comes
// back whole.
QString crawlerAdExt(const QString& path) { return shared::GetFileName(path).right(3); }

bool copyCrawlerAdFile(const QString& source, const QString& target, QString* error)
{
    // Sets the reason only when the caller passed somewhere to put it, and returns false so that
    // each failure is one return.
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QFile in(source);
    // A folder or a missing path fails here before anything is opened.
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 cannot be read").arg(source));
    QSaveFile out(target);   // writes a temporary file beside target and renames it on commit
    if (!out.open(QIODevice::WriteOnly)) return fail(QStringLiteral("%1 cannot be written").arg(target));
    QByteArray chunk;
    // Reads in 1 MiB chunks (1 << 20). An empty read ends the loop both at the end of the file and
    // on a read error, which is why the error is checked after the loop.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            // cancelWriting followed by commit discards the temporary file, so the target keeps
            // its earlier content.
            out.cancelWriting();
            out.commit();
            return fail(QStringLiteral("%1 cannot be written (is the disk full?)").arg(target));
        }
    }
    if (in.error() != QFile::NoError) {
        out.cancelWriting();
        out.commit();
        return fail(QStringLiteral("%1 cannot be read").arg(source));
    }
    // commit is the rename; when it fails the target is untouched.
    if (!out.commit()) return fail(QStringLiteral("%1 cannot be written (is the disk full?)").arg(target));
    return true;
}

} // namespace station
