#include "web_feed_files.h"
#include "platform/appfolder/app_folder.h"
#include "platform/appfolder/stored_paths.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace station {

QString& CurrentPageName()
{
    static QString name;
    return name;
}

// Seven significant digits, as a single-precision value prints.
QString pageNumberText(double v) { return QString::number(double(float(v)), 'g', 7); }

namespace {

// A stored address that names a file on this machine: a full path ("/srv/station/page.html", or one written on
// Windows, "C:\Station\page.html") or a file: address without a host of its own. Sets local to the file's path.
bool localPage(const QString& address, QString& local, QUrl& url)
{
    if (address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        url = QUrl(address);
        if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return false;
        const QString host = url.host();
        if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) return false;
        local = url.path(QUrl::FullyDecoded);
        return !local.isEmpty();
    }
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (address.startsWith(QLatin1Char('/')) || address.startsWith(QLatin1Char('\\')) ||
        drive.match(address).hasMatch()) {
        local = address;
        return true;
    }
    return false;
}

// The file a stored path names beside the program, when the stored path's own folder is gone: the station's folder
// was moved away from there (a folder that is still there and lacks the file is no sign of a move).
QString besideTheProgram(const QString& stored)
{
    const QString station = appFolder();
    const QStringList parts = storedPathParts(stored);
    if (station.isEmpty() || parts.size() < 2) return {};
    for (const QString& part : parts)
        if (part == QLatin1String(".") || part == QLatin1String("..")) return {};
    const QString name = parts.last();
    // Only a path written here can name a folder that is still there; one written on Windows never does.
    if (stored.startsWith(QLatin1Char('/')) &&
        QFileInfo(QLatin1Char('/') + parts.mid(0, parts.size() - 1).join(QLatin1Char('/'))).exists())
        return {};
    const QString here = station + QLatin1Char('/') + name;
    return QFileInfo(here).isFile() ? here : QString();
}

} // namespace

QString pageAddress(const QString& stored)
{
    const QString address = stored.trimmed();
    QString local;
    QUrl url;
    if (!localPage(address, local, url) || QFileInfo(local).isFile()) return stored;
    QString found = movedStationPath(local);
    if (found.isEmpty()) found = besideTheProgram(local);
    if (found.isEmpty()) return stored;
    if (!url.isValid()) return found;
    QUrl moved = QUrl::fromLocalFile(found);
    if (url.hasQuery()) moved.setQuery(url.query(QUrl::FullyEncoded));
    if (url.hasFragment()) moved.setFragment(url.fragment(QUrl::FullyEncoded));
    return moved.toString(QUrl::FullyEncoded);
}

} // namespace station
