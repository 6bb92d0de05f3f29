/*
 * Maps each option to its settings key and its field in Options, resolves stored paths against a
 * station folder that may have moved, and loads playlist files into the entry list. bindPlaylist
 * must run before LoadPlaylistItems, which reads whichever file IniPlaylist is bound to.
 */
#include "manager_context.h"
#include "core/store/store.h"
#include <QFileInfo>

namespace station::playlist {

// Keys are spelled exactly as stored in the settings file, so they must not be corrected. A value
// outside the enum gets an empty key.
QString optionKey(Option o)
{
    switch (o) {
    case Option::Preview: return QStringLiteral("ClickTOPlay");
    case Option::Time: return QStringLiteral("TimeON");
    case Option::DaySchedule: return QStringLiteral("DaySchdule");
    case Option::LastPlay: return QStringLiteral("LastPlay");
    case Option::FolderPlay: return QStringLiteral("PlayLocation");
    case Option::RandomPlay: return QStringLiteral("RendomPlay");
    case Option::OneAfterAnother: return QStringLiteral("OneAfterAnother");
    case Option::QuickPlay: return QStringLiteral("QuickPlay");
    }
    return {};
}

// Returns a reference so callers can set the option through it. A value outside the enum falls
// back to the preview flag.
bool& Options::operator[](Option o)
{
    switch (o) {
    case Option::Preview: return preview;
    case Option::Time: return time;
    case Option::DaySchedule: return daySchedule;
    case Option::LastPlay: return lastPlay;
    case Option::FolderPlay: return folderPlay;
    case Option::RandomPlay: return randomPlay;
    case Option::OneAfterAnother: return oneAfterAnother;
    case Option::QuickPlay: return quickPlay;
    }
    return preview;
}

// An empty path stays empty. A missing file with no movedPath helper gives "".
QString ManagerContext::stationFile(const QString& stored) const
{
    if (stored.isEmpty()) return {};
    if (fileExists(stored)) return stored;
    return helpers.movedPath ? helpers.movedPath(stored, false) : QString();
}

// The stored path is kept when it is empty, is an existing folder, or there is no helper, and also
// when the helper finds nothing.
QString ManagerContext::stationFolder(const QString& stored) const
{
    if (stored.isEmpty() || QFileInfo(stored).isDir() || !helpers.movedPath) return stored;
    const QString moved = helpers.movedPath(stored, true);
    return moved.isEmpty() ? stored : moved;
}

void bindPlaylist(ManagerContext& ctx, const QString& name)
{
    OpenPlaylist(name);
    ctx.loadedPlaylist = name;
}

void LoadPlaylistItems(ManagerContext& ctx) { ctx.listPlay.setRows(readPlaylist(IniPlaylist())); }

} // namespace station::playlist
