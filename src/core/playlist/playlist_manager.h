#pragma once
// The playlist manager without its window: the engine, the editor and the two schedules over one shared context,
// with the load sequence and the option switches. frmPlaylist owns one; tests build one from stand-ins.
#include "play_engine.h"
#include "playlist_editor.h"
#include "schedules.h"
#include <QDate>

namespace station::playlist {

class PlaylistManager {
public:
    explicit PlaylistManager(ManagerContext ctx);
    ~PlaylistManager();

    ManagerContext ctx;
    PlayEngine engine;
    PlaylistEditor editor;
    TimeSchedule timeSchedule;
    DaySchedule daySchedule;
    QDate dpSDate;           // the day-schedule pickers' values after the load
    QTime dpSTime;
    std::function<void()> onConfigLoaded;   // LoadConfig has run: the window shows the pickers' values

    // The window's load after its own set-up: settings, schedules, playlist names, resume.
    void load();
    void LoadConfig();
    // A click on an option's check box: stores it and switches what it switches.
    void setOption(Option o, bool on);

    void FileList_Click();   // plays in folder play, chooses the entry's file otherwise
    void PlayNext() { engine.PlayNext(); }
};

} // namespace station::playlist
