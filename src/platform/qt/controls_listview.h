#pragma once
// ListView: a list in report view - columns with header texts and widths, rows with a main text and sub-item
// texts, optional small icons from an image list, single or multiple row selection.
//
// Rows are numbered from 1 and sub-items from 1 (sub-item 1 is the second column), as the windows count them;
// 0 means "no row". Events fire only for what the operator does: adding, removing or selecting rows from code
// raises nothing, so a window that wants its click handling after a selection of its own calls it itself.
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

namespace station {

class ListView : public QTreeWidget {
public:
    explicit ListView(QWidget* parent = nullptr);

    // Columns. Widths are in twips (converted with the twips per pixel of the platform's monitors, 15 without one).
    void AddColumn(const QString& text, double widthTwips);
    int ColumnCount() const { return columnCount(); }
    QString ColumnText(int column) const;              // 1-based

    // Small icons: the image list; a row's icon is its 1-based number in it, 0 for none.
    void SetSmallIcons(const QList<QIcon>& icons);
    void SetMultiSelect(bool multi);
    bool MultiSelect() const;

    int Count() const { return topLevelItemCount(); }
    // Adds a row at the end and returns its number.
    int Add(const QString& text, const QStringList& subItems = {}, int smallIcon = 0);
    // Inserts a row so that it gets the number index (1..Count()+1); returns index, or 0 when out of range.
    int Insert(int index, const QString& text, const QStringList& subItems = {}, int smallIcon = 0);
    bool Remove(int index);
    void Clear();

    QString Text(int index) const;                     // "" for a row that does not exist
    void SetText(int index, const QString& text);
    QString SubItem(int index, int sub) const;
    void SetSubItem(int index, int sub, const QString& text);
    QStringList SubItems(int index) const;             // every column after the first
    int SmallIcon(int index) const;
    void SetSmallIcon(int index, int icon);

    bool Selected(int index) const;
    // Selects or deselects a row. In a multi-select list the other rows keep their state and a newly selected row
    // becomes the selected item; in a single-select list it replaces the selection.
    void SetSelected(int index, bool on);
    // The row the list regards as the selected one: the current row when it is selected, else the first selected
    // row, else 0.
    int SelectedItem() const;
    // The row that holds the focus mark, selected or not (0 when none): what the list regards as current.
    int CurrentItem() const;
    // Makes index the only selected row and the current one (0 clears the selection).
    void SetSelectedItem(int index);
    QList<int> SelectedItems() const;                  // in row order
    void EnsureVisible(int index);

    // The first row from start on whose main text matches text: the row's text begins with text, without regard
    // to case, and the match ends at the end of a word (the row's text ends there or goes on with a character that
    // is not a letter, digit or "_"). 0 when none matches or text is empty.
    int FindItem(const QString& text, int start = 1) const;

    std::function<void(int index)> ItemClick;          // the operator clicked a row or moved to it with the keys
    std::function<void()> DblClick;                    // the operator double-clicked the list

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QTreeWidgetItem* row(int index) const;
    QTreeWidgetItem* makeRow(const QString& text, const QStringList& subItems, int smallIcon) const;
    void applyIcon(QTreeWidgetItem* item, int icon) const;
    QList<QIcon> icons_;
};

} // namespace station
