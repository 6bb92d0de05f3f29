// The control window's ways into the playlist manager: "Start broadcast" and the resume at start (the menu entry
// opens it as it opens every dialog, in frmMid_menus.cpp).
#include "core/playlist/frmPlaylist.h"
#include "frmMid.h"

namespace station {

// Loaded (shown and at once hidden), the manager resumes the last programme at its last position.
void frmMid::resumeLastPlay()
{
    frmPlaylist& p = child<frmPlaylist>();
    p.show();
    p.hide();
}

void frmMid::ThemedButton5_Click() { child<frmPlaylist>().PlayNext(); }

} // namespace station
