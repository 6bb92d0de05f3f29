/*
 * Converts playlist rows to and from the INI text of a playlist file and writes that text into the
 * playlist folder. SavePlaylist checks the name, builds the bytes with playlistText and writes
 * them through QSaveFile, so the old file is replaced only when the commit succeeds. readPlaylist
 * takes the rows back from a bound IniFile, and the time helpers pass their work on to convert.
 */
#include "playlist_file.h"
#include "core/convert/convert.h"
#include "core/store/ini_file.h"
#include "platform/platform.h"
#include <QDir>
#include <QSaveFile>

namespace station::playlist {

QString SecondsToTime(long long seconds) { return convert::durationText(seconds); }

QString AddSecondsToTime(const QTime& time, long long seconds)
{
    // An invalid QTime gives an empty text rather than a time.
    if (!time.isValid()) return {};
    return convert::addSecondsToTime(time, seconds);
}

QString AddSecondsToTime(const QString& time, long long seconds)
{
    // A text that does not parse becomes an invalid time and so gives an empty text.
    return AddSecondsToTime(convert::parseStartTime(time), seconds);
}

QByteArray playlistText(const Rows& rows)
{
    // No rows give no bytes, so saving an empty list leaves an empty file.
    if (rows.empty()) return {};
    QString text = QStringLiteral("\r\n");
    // About 120 characters per row, only to reserve room.
    text.reserve(int(rows.size()) * 120);
    bool first = true;
    for (const PlaylistEntry& r : rows) {
        if (!first) text += QStringLiteral("\r\n");
        first = false;
        text += QLatin1Char('[') + r.start + QStringLiteral("]\r\n");
        text += QStringLiteral("Duration=") + r.duration + QStringLiteral("\r\n");
        text += QStringLiteral("EndTime=") + r.endTime + QStringLiteral("\r\n");
        text += QStringLiteral("FileName=") + r.fileName + QStringLiteral("\r\n");
        text += QStringLiteral("Path=") + r.path + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QString playlistFolder() { return platform().path(QStringLiteral("Playlist")); }

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool SavePlaylist(const Rows& rows, const QString& name)
{
    if (!isPlainFileName(name)) return false;
    QSaveFile f(playlistFolder() + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = playlistText(rows);
    // A short write cancels, so the old file stays as it was.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

Rows readPlaylist(const IniFile& ini)
{
    // One look at the file for the whole list.
    const QList<QStringList> table = ini.sectionTable(
        {QStringLiteral("Duration"), QStringLiteral("EndTime"), QStringLiteral("FileName"), QStringLiteral("Path")});
    Rows rows;
    rows.reserve(table.size());
    for (const QStringList& r : table)
        if (r.size() == 5) rows.push_back({r[0], r[1], r[2], r[3], r[4]});
    return rows;
}

} // namespace station::playlist
