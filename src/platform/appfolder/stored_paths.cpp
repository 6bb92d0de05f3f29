#include "stored_paths.h"
#include "app_folder.h"
#include <QFileInfo>

namespace station {

QStringList storedPathParts(const QString& stored)
{
    QString p = stored;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString movedStationPath(const QString& stored, bool folder)
{
    const QString station = appFolder();
    if (station.isEmpty()) return {};
    const QStringList parts = storedPathParts(stored);
    for (const QString& part : parts)
        if (part == QLatin1String(".") || part == QLatin1String("..")) return {};
    // The end must start at one of the station's folders: a bare file name is no evidence that it belonged here.
    for (qsizetype from = 0; from < parts.size(); ++from) {
        if (!QFileInfo(station + QLatin1Char('/') + parts[from]).isDir()) continue;
        const QString here = station + QLatin1Char('/') + parts.mid(from).join(QLatin1Char('/'));
        const QFileInfo fi(here);
        if (folder ? fi.isDir() : fi.isFile()) return here;
    }
    return {};
}

} // namespace station
