/*
 * Keeps the playlist rows together with a flag for each row saying whether it is selected, a
 * remembered current row, and a hash from start text to row. The index is rebuilt after every
 * change of rows. Public numbers are 1-based and storage is 0-based. Changes are reported through
 * onRowsChanged and onSelectionChanged.
 */
#include "entry_list.h"

namespace station::playlist {

void EntryList::setRows(Rows rows)
{
    rows_ = std::move(rows);
    // selected_ is always kept the same length as rows_; every index into it relies on that.
    selected_.assign(rows_.size(), 0);
    current_ = 0;
    reindex();
    if (onRowsChanged) onRowsChanged();
}

void EntryList::reindex()
{
    index_.clear();
    index_.reserve(int(rows_.size()));
    // The walk runs from the last row back to the first, and QHash::insert replaces an existing
    // key, so the first row wins. Example: rows 2 and 5 both start "10:00", so 4 is inserted and
    // then 1, and find gives 2.
    for (int i = int(rows_.size()) - 1; i >= 0; --i) index_.insert(rows_[i].start, i);
}

const PlaylistEntry* EntryList::row(int number) const
{
    if (number < 1 || number > count()) return nullptr;
    return &rows_[number - 1];
}

int EntryList::find(const QString& start) const
{
    auto it = index_.constFind(start);
    return it == index_.cend() ? 0 : *it + 1;
}

int EntryList::findItem(const QString& start)
{
    const int number = find(start);
    // On a miss the selection and focus stay as they were.
    if (number == 0) return 0;
    selectOnly(number);
    if (onTakeFocus) onTakeFocus();
    return number;
}

void EntryList::selectionChanged()
{
    if (onSelectionChanged) onSelectionChanged();
}

void EntryList::selectOnly(int number)
{
    if (number < 1 || number > count()) return;
    std::fill(selected_.begin(), selected_.end(), 0);
    selected_[number - 1] = 1;
    current_ = number;
    selectionChanged();
}

void EntryList::setSelected(int number, bool on)
{
    if (number < 1 || number > count()) return;
    selected_[number - 1] = on;
    // Clearing a mark leaves current_ alone; current() then falls back to the first selected row.
    if (on) current_ = number;
    selectionChanged();
}

void EntryList::setSelection(const std::vector<int>& numbers, int current)
{
    std::fill(selected_.begin(), selected_.end(), 0);
    for (int n : numbers)
        if (n >= 1 && n <= count()) selected_[n - 1] = 1;
    // Numbers outside 1..count are dropped, and an invalid current becomes 0.
    current_ = current >= 1 && current <= count() ? current : 0;
    selectionChanged();
}

bool EntryList::isSelected(int number) const
{
    return number >= 1 && number <= count() && selected_[number - 1];
}

std::vector<int> EntryList::selectedNumbers() const
{
    std::vector<int> out;
    for (int i = 0; i < count(); ++i)
        if (selected_[i]) out.push_back(i + 1);
    return out;
}

int EntryList::current() const
{
    // A remembered current row counts only while it is still selected.
    if (isSelected(current_)) return current_;
    for (int i = 0; i < count(); ++i)
        if (selected_[i]) return i + 1;
    return 0;
}

void EntryList::move(Move how)
{
    struct Item {
        PlaylistEntry entry;
        char selected;
    };
    std::vector<Item> items;
    items.reserve(rows_.size());
    // Each entry travels with its flag, so a moved row keeps its mark; rows_ is left moved-from
    // and rebuilt below.
    for (int i = 0; i < count(); ++i) items.push_back({std::move(rows_[i]), selected_[i]});

    const int n = int(items.size());
    // Up and Top walk from the top, Down and Bottom from the bottom.
    const bool forward = how == Move::Up || how == Move::Top;
    bool passed = false;
    int lastMoved = -1;
    // Positions are 0-based here; "at k" inserts before the row now at k.
    for (int step = 0; step < n; ++step) {
        // Example, Up on A, B*, C*: A is passed; B is inserted at 0 and its old copy erased at 2,
        // giving B, A, C; C is inserted at 1 and erased at 3, giving B, C, A, and the current row
        // becomes 2.
        const int i = forward ? step : n - 1 - step;
        if (!items[i].selected) {
            passed = true;
            continue;
        }
        if (!passed) continue;
        // Copied before the insert, because inserting can reallocate and invalidate a reference
        // into items.
        Item moved = items[i];
        switch (how) {
        case Move::Up:       // new row at i - 1; the old one is then at i + 1
            items.insert(items.begin() + (i - 1), moved);
            items.erase(items.begin() + (i + 1));
            lastMoved = i - 1;
            break;
        case Move::Top:      // new row first; the old one is then at i + 1
            items.insert(items.begin(), moved);
            items.erase(items.begin() + (i + 1));
            lastMoved = 0;
            break;
        case Move::Down:     // new row after the row below; the old one stays at i
            items.insert(items.begin() + (i + 2), moved);
            items.erase(items.begin() + i);
            lastMoved = i + 1;
            break;
        case Move::Bottom:   // new row after the last one; the old one stays at i
            items.push_back(moved);
            items.erase(items.begin() + i);
            lastMoved = int(items.size()) - 1;
            break;
        }
    }
    Rows rows;
    rows.reserve(items.size());
    std::vector<char> sel;
    sel.reserve(items.size());
    for (auto& it : items) {
        rows.push_back(std::move(it.entry));
        sel.push_back(it.selected);
    }
    rows_ = std::move(rows);
    selected_ = std::move(sel);
    // When nothing moved, current_ is left as it was.
    if (lastMoved >= 0) current_ = lastMoved + 1;   // the row moved last is the one selected last
    reindex();
    // Rows are reported before the selection, so the window rebuilds its list first and marks it
    // afterwards.
    if (onRowsChanged) onRowsChanged();
    selectionChanged();
}

} // namespace station::playlist
