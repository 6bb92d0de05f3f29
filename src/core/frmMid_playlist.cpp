// The control window's ways into the playlist manager: the menu entry, "Start broadcast" and the resume at start.
#include "frmMid.h"

#if __has_include("core/playlist/frmPlaylist.h")
#include "core/playlist/frmPlaylist.h"
#define STATION_HAS_PLAYLIST_WINDOW 1
#endif

namespace station {

void frmMid::showPlaylistManager()
{
#ifdef STATION_HAS_PLAYLIST_WINDOW
    child<frmPlaylist>().show();
#endif
}

// Loaded (shown and at once hidden), the manager resumes the last programme at its last position.
void frmMid::resumeLastPlay()
{
#ifdef STATION_HAS_PLAYLIST_WINDOW
    frmPlaylist& p = child<frmPlaylist>();
    p.show();
    p.hide();
#endif
}

void frmMid::ThemedButton5_Click()
{
#ifdef STATION_HAS_PLAYLIST_WINDOW
    child<frmPlaylist>().PlayNext();
#endif
}

} // namespace station
