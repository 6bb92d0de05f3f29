#include "video_ad_folders.h"
#include "core/shared/procedures.h"
#include "core/store/store.h"
#include "platform/platform.h"
#include "platform/qt/controls_listview.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace station {

namespace videoad {

QString adFolder() { return platform().path(QStringLiteral("VideoAd")); }

QList<AdRow> readAdFolders(const QString& folder)
{
    QList<AdRow> rows;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        OpenVideoAdInfo(name);
        const QString section = QStringLiteral("AdInfo");
        rows.push_back({name, IniVideoAd().ReadValue(section, QStringLiteral("Company")),
                        IniVideoAd().ReadValue(section, QStringLiteral("Address"))});
    }
    return rows;
}

QString adNameProblem(const QString& name)
{
    if (name.isEmpty()) return QStringLiteral("Please enter a Ad name");
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return QStringLiteral("The Ad's name becomes a folder name: it cannot be \".\" or \"..\" and cannot hold "
                              "\"/\" or \"\\\". Please enter a different name");
    return {};
}

QString adVideoPath(const QString& name)
{
    if (!adNameProblem(name).isEmpty()) return {};
    OpenVideoAdInfo(name);
    const QString file = IniVideoAd().ReadValue(QStringLiteral("AdInfo"), QStringLiteral("FileName"));
    if (!adNameProblem(file).isEmpty()) return {};
    return adFolder() + QLatin1Char('/') + name + QLatin1Char('/') + file;
}

bool copyAdFile(const QString& source, const QString& target)
{
    QFile in(source);
    // Only a regular file is copied: opening a FIFO chosen by mistake would hold the station until something wrote
    // to it, and a device never ends.
    if (source.isEmpty() || !QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) return false;
    // QSaveFile writes a temporary file beside target and renames it over target only at commit; a failed copy
    // removes the temporary file.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) break;
        if (out.write(chunk) != chunk.size()) break;
    }
    if (in.error() != QFileDevice::NoError || !in.atEnd()) {
        out.cancelWriting();
        out.commit();
        return false;
    }
    return out.commit();
}

} // namespace videoad

void LoadVideoAdList(const QString& path, ListView& list)
{
    list.Clear();
    for (const videoad::AdRow& r : videoad::readAdFolders(path)) list.Add(r.name, {r.company, r.address});
}

bool CreateVideoAdFolder(const QString& name)
{
    if (!videoad::adNameProblem(name).isEmpty()) return true;
    const QString folder = videoad::adFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(folder)) return true;
    // The "VideoAd" folder itself is made with the first ad.
    if (!QDir().mkpath(folder)) return false;
    shared::CreateEmptyFile(folder + QStringLiteral("/adinfo.ini"));
    return false;
}

} // namespace station
