#pragma once
// A folder's files as a file list box shows them. Choosing a file from code runs the list's click handling, as the
// operator's click does, also when the file was already the chosen one: that is how the engine plays a file.
#include <QString>

namespace station::playlist {

class FileListing {
public:
    virtual ~FileListing() = default;
    virtual QString path() const = 0;             // the folder listed, without a closing separator
    virtual void setPath(const QString& folder) = 0;   // lists folder
    virtual void setPattern(const QString& pattern) = 0;
    virtual void refresh() = 0;                   // reads the folder again
    virtual int listCount() const = 0;
    virtual QString list(int index) const = 0;    // file name at a 0-based position
    virtual int listIndex() const = 0;            // -1 when none is chosen
    virtual void setListIndex(int index) = 0;     // out of range: nothing happens
    // The chosen file's full path: the folder, "/", its name; "" when none is chosen.
    QString chosenPath() const
    {
        const int i = listIndex();
        return i < 0 ? QString() : path() + QLatin1Char('/') + list(i);
    }
    QString fileName() const { return listIndex() < 0 ? QString() : list(listIndex()); }
};

} // namespace station::playlist
