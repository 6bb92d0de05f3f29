/*
 * Keeps the station's folder in one static string, taken lazily from the executable's folder
 * unless set first.
 */
#include "app_folder.h"
#include <QCoreApplication>

namespace station {

namespace {
QString& folder()
{
    static QString f;
    return f;
}
} // namespace

QString appFolder()
{
    // Without a QCoreApplication it stays empty, so a later call still fills it.
    if (folder().isEmpty() && QCoreApplication::instance()) folder() = QCoreApplication::applicationDirPath();
    return folder();
}

void setAppFolder(const QString& f)
{
    QString path = f;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    folder() = path;
}

} // namespace station
