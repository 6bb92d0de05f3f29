#pragma once
// The media libraries beside the program: Media/<kind> ("Logo", "Clock", "Stiker", "FlashAd", "LeftSideAd"), one
// sub-folder per category, the files inside. The category operations of the overlay and movie-ad dialogs: add,
// delete, import a file, delete a file, with their questions. Paths use "/".
//
// Category names are typed by the operator and become folder names: a name must be one folder name (not blank,
// no "/" or backslash, not "." or "..", no NUL). Imports are copied under a temporary name and renamed, so an
// interrupted copy never leaves a half file under the real name, and a file of that name is replaced whole.
#include <QString>
#include <functional>

class QWidget;

namespace station {
class McListBox;
class Slider;
}

namespace station::medialib {

// A dialog's slider set to its position stored in Settings.ini [section] key, held to the slider's range. A missing
// value leaves the slider; a text that is no number leaves it too, and it and a held number are named once on
// standard error. The slider's Change runs as for any value set from code.
void restoreSlider(Slider& s, const QString& section, const QString& key);

// <app>/Media/<kind>
QString kindFolder(const QString& kind);

// The file a stored library path names in this station's own library, for a station whose folder has moved or
// whose paths were written on Windows: ".../Media/<kind>/<category>/<file>" (or a file lying directly in the kind
// folder), with "/" or "\" between its parts and "Media" and the kind in any letter case, is looked up by the same
// category and file name under this station's Media/<kind>. "" when the stored path names no library file, or this
// library has no such file.
QString libraryFile(const QString& stored);
// The file the station shows for a stored path: the stored file when it is there, else the same library file in
// this station's library, else the stored path as it is (what cannot be shown is then told by the name stored).
QString stationLibraryPath(const QString& stored);

bool isCategoryName(const QString& name);
inline const QString kBadCategoryMsg = QStringLiteral(
    "A category name must be one folder name: not blank, without \"/\" or \"\\\", and not \".\" or \"..\".");

// Asks "Please enter a category name" (title "Category") and creates that folder in parent. The input box's Cancel
// (or an empty answer) creates nothing and says nothing; a refused name says kBadCategoryMsg. True when created.
bool AddCategory(const QString& parent);

// Asks "Are You Sure you wnat to Delete this category?" naming the category (Yes/No, title "DELETE"); true on Yes.
bool ConfirmDeleteCategory(const QString& name);
// Deletes the category folder of parent with everything in it. An empty name (no category in the list) or one that
// is not one folder name deletes nothing. True when the folder went.
bool DeleteCategory(const QString& parent, const QString& name);

// The file picker (file name "", the title, the filter as "Name|*.swf;*.jpg"); the chosen file is copied into
// folder under its own name. "" when cancelled or when the copy failed (nothing is left behind then); otherwise
// the new file's path.
QString ImportFile(const QString& title, const QString& filter, const QString& folder);

// Asks the question naming the file or category it is about (Yes/No, title); true on Yes.
bool Confirm(const QString& question, const QString& title, const QString& name);
// Deletes the file when path names a regular file (a folder or nothing is left alone). True when deleted.
bool DeleteFile(const QString& path);

// The category list of a library dialog: its heading "Cetagory" and a folder list under it at the dialog's top left;
// onClick runs when the operator picks a category.
McListBox* CategoryList(QWidget* dialog, std::function<void()> onClick);

} // namespace station::medialib
