#pragma once
// The entries of the loaded playlist as the manager's list shows them: rows in play order, the rows the operator
// or the engine selected, and a lookup from start-time text to row that costs the same for any list length.
#include "playlist_file.h"
#include <QHash>
#include <functional>

namespace station::playlist {

class EntryList {
public:
    void setRows(Rows rows);                      // replaces every row; nothing stays selected
    const Rows& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    // Row by 1-based number; nullptr when there is none.
    const PlaylistEntry* row(int number) const;
    // 1-based number of the first row whose start time is text, 0 when none.
    int find(const QString& start) const;

    // FindListItem on the list: the first row with this start time becomes the only selected row, is shown, and the
    // list takes the keyboard focus. 1-based number of the row; 0 when none, and then nothing changes.
    int findItem(const QString& start);

    // Selection. selectOnly makes one row the selected one (the others are cleared); setSelected sets one row's mark.
    // The current row is the one a single selection refers to ("the entry selected").
    void selectOnly(int number);
    void setSelected(int number, bool on);
    void setSelection(const std::vector<int>& numbers, int current);
    bool isSelected(int number) const;
    std::vector<int> selectedNumbers() const;
    int current() const;                          // 0 when no row is selected

    // The editor's moves of the selected rows. The walk goes over the numbers the list had when it began; a selected
    // row is moved only once an unselected row has been passed, so selected rows already at the edge stay there.
    enum class Move { Up, Down, Top, Bottom };
    void move(Move how);

    // The window mirrors the list through these.
    std::function<void()> onRowsChanged;
    std::function<void()> onSelectionChanged;
    std::function<void()> onTakeFocus;

private:
    void reindex();
    void selectionChanged();
    Rows rows_;
    std::vector<char> selected_;
    int current_ = 0;
    QHash<QString, int> index_;                   // start text -> 0-based position of its first row
};

} // namespace station::playlist
