/*
 * Builds the play engine, the editor and the two schedules around one shared context and runs the
 * start-up sequence. load opens the settings, reads them in LoadConfig, lists the schedules and
 * the playlist names, mutes the preview and resumes playing as the last step. LoadConfig sets both
 * folders, the options with the timers they switch, the file pattern and the last playlist.
 * setOption stores a check box at once and switches a schedule's timer when the option is one of
 * the two schedules.
 */
#include "playlist_manager.h"
#include "core/convert/convert.h"
#include "core/store/store.h"

namespace station::playlist {

namespace {
const QString kPlaylist = QStringLiteral("Playlist");
}

// The members are built in the order they are declared, so ctx is built before the others take a
// reference to it; declaring ctx after them would hand them an unbuilt context.
PlaylistManager::PlaylistManager(ManagerContext c)
    : ctx(std::move(c)), engine(ctx), editor(ctx), timeSchedule(ctx), daySchedule(ctx)
{
}

PlaylistManager::~PlaylistManager() = default;

void PlaylistManager::load()
{
    // The settings must be open before LoadConfig reads them.
    OpenSettings();
    LoadConfig();
    daySchedule.LoadScheduleList();
    editor.LoadPlaylistToCmb();
    ctx.preview.setMute(true);
    // Resume comes last, once the lists, the options and the playlist are loaded.
    engine.resume();
}

void PlaylistManager::LoadConfig()
{
    IniFile& ini = IniSett();
    auto read = [&](const QString& key) { return ini.ReadValue(kPlaylist, key, {}); };

    // A stored folder that is gone because the station's folder moved is listed where the move put it.
    const QString folder = ctx.stationFolder(read(QStringLiteral("FolderPath")));
    editor.txtPath = folder;
    ctx.fileList.setPath(folder);
    ctx.fileQuick.setPath(ctx.stationFolder(read(QStringLiteral("QuickPlayPath"))));

    for (Option o : {Option::Preview, Option::Time, Option::DaySchedule, Option::LastPlay, Option::FolderPlay,
                     Option::RandomPlay, Option::OneAfterAnother, Option::QuickPlay})
        ctx.options[o] = convert::wholeNumber(read(optionKey(o))) == 1.0;
    // The schedules' timers follow the loaded options.
    timeSchedule.setEnabled(ctx.options.time);
    daySchedule.setEnabled(ctx.options.daySchedule);
    if (ctx.onOptionsChanged) ctx.onOptionsChanged();

    ctx.preview.setStretchToFit(true);
    // One stored pattern filters both the play list and the quick list.
    const QString pattern = ini.ReadValue(QStringLiteral("Settings"), QStringLiteral("Ext"), {});
    ctx.fileList.setPattern(pattern);
    ctx.fileQuick.setPattern(pattern);
    ctx.filePlaylist.setPath(playlistFolder());

    editor.loadPlaylist(read(QStringLiteral("LastPlaylist")));

    // The day-schedule pickers start at the current date and time.
    const QDateTime now = ctx.clock.now();
    dpSDate = now.date();
    dpSTime = now.time();
    if (editor.onFieldsChanged) editor.onFieldsChanged();
    if (onConfigLoaded) onConfigLoaded();
}

void PlaylistManager::setOption(Option o, bool on)
{
    ctx.options[o] = on;
    // Stored at once; only Time and DaySchedule also switch a timer.
    IniSett().WriteValue(kPlaylist, optionKey(o), convert::checkText(on));
    if (o == Option::Time) timeSchedule.setEnabled(on);
    if (o == Option::DaySchedule) daySchedule.setEnabled(on);
}

void PlaylistManager::FileList_Click()
{
    if (ctx.options.folderPlay)
        engine.folderListClick();
    else
        editor.chooseFile();
}

} // namespace station::playlist
