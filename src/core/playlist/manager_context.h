#pragma once
// What the parts of the playlist manager share: the clock, the window's lists and players, the options and the
// loaded playlist. The window builds one from its controls; tests build one from stand-ins.
#include "entry_list.h"
#include "file_listing.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/media_player.h"
#include <QString>
#include <functional>

namespace station::playlist {

// The check boxes of the "Option" group and their keys of [Playlist].
enum class Option { Preview, Time, DaySchedule, LastPlay, FolderPlay, RandomPlay, OneAfterAnother, QuickPlay };
QString optionKey(Option o);

struct Options {
    bool preview = false;           // chkPreview "Preview"
    bool time = false;              // chkTime "Enable time schedule"
    bool daySchedule = false;       // chkDaySchedule "Enable day schedule"
    bool lastPlay = false;          // chkLastPlay "Play from last position"
    bool folderPlay = false;        // chkFolderPlay "Play from folder"
    bool randomPlay = false;        // chkRendomPlay "Random play  "
    bool oneAfterAnother = false;   // chkOneAfterAnother "Play one after another"
    bool quickPlay = false;         // ChkQuickPlay "Enable Quick player"
    bool& operator[](Option o);
    bool operator[](Option o) const { return const_cast<Options&>(*this)[o]; }
};

// The output window as the manager drives it.
struct OutputPort {
    std::function<void(const QString&, double)> mainPlay;   // frmPlayer.MainPlay: a file, started at a position
    std::function<MediaPlayer*()> player;           // the programme player; nullptr while there is no output window
};

// Shared procedures the manager leans on, given by whoever builds the context.
struct Helpers {
    std::function<bool(const QString&)> fileExists;
    std::function<QString(const QString&)> fileTitle;          // file name without its extension
    std::function<int(int first, int count)> randomNumber;     // first .. first + count - 1
    std::function<bool(const QString&)> createEmptyFile;
    // Where a stored path that is missing lies now that the station's folder has moved ("" when nowhere); a file,
    // or with the second argument true a folder.
    std::function<QString(const QString&, bool)> movedPath;
};

struct ManagerContext {
    ManagerContext(Clock& c, FileListing& files, FileListing& playlists, FileListing& quick, MediaPlayer& previewPlayer)
        : clock(c), fileList(files), filePlaylist(playlists), fileQuick(quick), preview(previewPlayer)
    {
    }
    Clock& clock;
    FileListing& fileList;        // FileList: the play folder
    FileListing& filePlaylist;    // FilePlaylist: the playlist files
    FileListing& fileQuick;       // FileQuick: the quick-play folder
    MediaPlayer& preview;         // the manager's own muted player
    OutputPort output;
    Helpers helpers;
    Dialogs* dialogs = nullptr;   // where the engine's notices go; none: nothing is told

    Options options;
    EntryList listPlay;           // ListPlay
    QString loadedPlaylist;       // the playlist file (name with extension) the entry list was loaded from
    QString playlistCaption;      // caption of the "Playlist" group box

    std::function<void()> onCaptionChanged;
    std::function<void()> onOptionsChanged;

    MediaPlayer* outputPlayer() const { return output.player ? output.player() : nullptr; }
    void mainPlay(const QString& path, double startSeconds = 0) const
    {
        if (output.mainPlay) output.mainPlay(path, startSeconds);
    }
    bool fileExists(const QString& path) const { return helpers.fileExists && helpers.fileExists(path); }
    // The file a stored path plays in this station: the stored file when it is there, else the same file where the
    // station's folder has moved, else "".
    QString stationFile(const QString& stored) const;
    // The folder a stored folder path lists in this station, by the same rule; the stored path when neither is there.
    QString stationFolder(const QString& stored) const;
    QString fileTitle(const QString& name) const { return helpers.fileTitle ? helpers.fileTitle(name) : name; }
    int randomNumber(int first, int count) const
    {
        return helpers.randomNumber ? helpers.randomNumber(first, count) : first;
    }
    void setCaption(const QString& caption)
    {
        playlistCaption = caption;
        if (onCaptionChanged) onCaptionChanged();
    }
};

} // namespace station::playlist

namespace station::playlist {

// Binds IniPlaylist to the playlist file name (with its extension) in the playlist folder.
void bindPlaylist(ManagerContext& ctx, const QString& name);
// Fills ListPlay with the entries of the playlist file IniPlaylist is bound to.
void LoadPlaylistItems(ManagerContext& ctx);

} // namespace station::playlist
