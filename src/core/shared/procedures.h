#pragma once
// Plain procedures that several windows share: moving and centring windows, files and folders, the exit question,
// the screen saver, random numbers, the folder dialog and finding a row of a list view. Paths use "/".
// None of them reports a failure to the operator except the exit question; a failing step is skipped.
#include <QString>
#include <functional>

class QWidget;

namespace station {
class ListView;
}

namespace station::shared {

// Lets the operator drag a borderless window by its body; when the drag ends the window is centred horizontally on
// the screen, so only its vertical position follows the drag. Call it when the left button goes down on the window.
void DragForm(QWidget* form);
// Centres the window on the screen: top first, then left.
void CenterForm(QWidget* form);

// Creates the file empty, replacing a file of that name. A missing folder or a file that cannot be written
// leaves nothing created (false).
bool CreateEmptyFile(const QString& path);
// The part of a path after its last "/"; the whole text without one; "" when it ends with "/".
QString GetFileName(const QString& path);
// Deletes the folder with everything in it, read-only entries included; one closing "/" is ignored. True only when
// nothing failed and the folder is gone. A folder that does not exist gives false and nothing is touched. The root
// of the file system and "" are never deleted.
bool DeleteFolder(QString path);

// Asks "Are You Sure you wnat to EXIT from Merivon 6.0?" (Yes/No, title "Exit"). On Yes the taskbar comes back
// and the process ends at once, without closing windows: only what the store still writes on its thread is written
// first. On No nothing happens.
void ConfirmExit();
// What ends the process for ConfirmExit (the real one ends it at once). Tests put their own in; returns the one
// it replaces.
using ExitFunction = std::function<void()>;
ExitFunction SetExitFunction(ExitFunction f);
// Ends the process at once through the exit function, without asking and without closing windows (what the store
// still writes on its thread is written first).
void EndProgram();

// The text of a delete question that names what it asks about: the question, a blank line, the name. The name is
// taken when the operator presses the button, and the answer applies to that name alone: what the box names is what
// Yes deletes, whatever a rotation or a refreshed list did while the box was open.
QString NamedQuestion(const QString& question, const QString& name);

// Switches the screen saver on (non-zero) or off (0).
void SetScreenSaverActive(int value);

// A whole number from first to first + count - 1, every one equally likely; with count 0, first.
int RandomNumber(int first, int count);

// The desktop's folder dialog over owner, opened at start; the chosen folder, or "" when cancelled.
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& start);

// True when the path names an existing file or folder. Wildcards ("*", "?") in the last part match any entry of
// that folder, without regard to case. A path that ends with "/" names no entry.
bool FileExists(const QString& path);
// The name without its last "." and what follows it, trimmed of blanks; a name without "." only trimmed. The dot is
// looked for in the whole text, folder parts included.
QString FileTitle(const QString& name);

// Finds the first row whose main text matches text (ListView::FindItem); when found, selects it, scrolls it into
// view, gives the list the keyboard focus and returns true. Otherwise nothing changes.
bool FindListItem(ListView& list, const QString& text);

} // namespace station::shared
