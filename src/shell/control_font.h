#pragma once
// The face of the control window and its dialogs.
#include <QFont>

namespace station {

// The windows were designed for an 8 pt face whose captions and status texts fit the widths they were given.
// DejaVu Sans Condensed at 8 pt fits them as well; plain DejaVu Sans at 8 pt is wider and cuts the longer status
// texts ("Show web feed False" in its 1700-twip panel).
QFont controlFont();
// Makes it the application's font, before any window is created.
void useControlFont();

} // namespace station
