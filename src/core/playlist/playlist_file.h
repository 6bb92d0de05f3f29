#pragma once
// Playlist files: one INI section per entry, named by the entry's start time, in play order.
#include <QByteArray>
#include <QString>
#include <QTime>
#include <vector>

namespace station {
class IniFile;
}

namespace station::playlist {

// One row of the entry list: the section name and its four keys.
struct PlaylistEntry {
    QString start;      // start-time text, the section name
    QString duration;   // "Duration"
    QString endTime;    // "EndTime"
    QString fileName;   // "FileName"
    QString path;       // "Path": what plays
    bool operator==(const PlaylistEntry&) const = default;
};
using Rows = std::vector<PlaylistEntry>;

inline const QString kPlaylistExt = QStringLiteral(".plt");

// Duration text of whole seconds: 3725 -> "1:2:5".
QString SecondsToTime(long long seconds);
// Start-time text of the time of day that lies seconds after time; "" when time is no time of day.
QString AddSecondsToTime(const QTime& time, long long seconds);
QString AddSecondsToTime(const QString& time, long long seconds);

// The bytes SavePlaylist writes for rows: CRLF lines, a leading empty line, five lines per row and one empty line
// between rows; no rows give no bytes.
QByteArray playlistText(const Rows& rows);

// The folder of the playlists: the program's folder followed by "Playlist".
QString playlistFolder();

// Writes rows as the playlist file name (with its extension) in the playlist folder. The old file is replaced in one
// step, so a failure leaves it as it was. An empty name, or one that is no plain file name, writes nothing.
bool SavePlaylist(const Rows& rows, const QString& name);

// The entries of the playlist file ini is bound to, in file order.
Rows readPlaylist(const IniFile& ini);

// Whether text can name a file in the playlist folder: not empty, no separator, not "." or "..".
bool isPlainFileName(const QString& name);

} // namespace station::playlist
