// The control window's ways into the playlist manager: the menu entry, "Start broadcast" and the resume at start.
#include "core/playlist/frmPlaylist.h"
#include "frmMid.h"

namespace station {

void frmMid::showPlaylistManager() { child<frmPlaylist>().show(); }

// Loaded (shown and at once hidden), the manager resumes the last programme at its last position.
void frmMid::resumeLastPlay()
{
    frmPlaylist& p = child<frmPlaylist>();
    p.show();
    p.hide();
}

void frmMid::ThemedButton5_Click() { child<frmPlaylist>().PlayNext(); }

} // namespace station
