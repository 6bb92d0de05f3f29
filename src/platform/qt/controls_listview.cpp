/*
 * Wraps a QTreeWidget as a flat, one-level list view whose rows and columns are numbered from 1
 * and whose column widths are given in twips. row() turns a 1-based position into a top-level item
 * or null, and the per-row accessors go through it, so positions out of range read as empty or 0
 * and change nothing. Each row's small-icon number is kept in item data so that a new icon list
 * can be applied to existing rows. A click, or a key that moves the current row, raises ItemClick
 * with the 1-based row; a double click raises DblClick.
 */
#include "controls_listview.h"
#include "platform/platform.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <cmath>

namespace station {

namespace {
constexpr int kIconRole = Qt::UserRole + 1;

double twipsPerPixel()
{
    // With no platform installed, or a monitor that reports no positive ratio, 15 twips a pixel is
    // assumed.
    if (!Platform::installed()) return 15;
    const double tpp = platform().monitors().twipsPerPixelX();
    return tpp > 0 ? tpp : 15;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
} // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Starts with no columns; AddColumn adds them one at a time.
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // index.row() is 0-based; ItemClick gets the 1-based position.
        if (index.isValid() && ItemClick) ItemClick(index.row() + 1);
    });
}

void ListView::AddColumn(const QString& text, double widthTwips)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    QTreeWidgetItem* head = headerItem();
    head->setText(column, text);
    // Example: 1440 twips at 15 twips a pixel gives 96 pixels; a negative width gives 0.
    const int px = std::max(0, static_cast<int>(std::lround(widthTwips / twipsPerPixel())));
    header()->resizeSection(column, px);
}

QString ListView::ColumnText(int column) const
{
    // Columns are 1-based here and header sections 0-based.
    if (column < 1 || column > columnCount()) return {};
    return headerItem()->text(column - 1);
}

void ListView::SetSmallIcons(const QList<QIcon>& icons)
{
    icons_ = icons;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = topLevelItem(i);
        applyIcon(it, it->data(0, kIconRole).toInt());
    }
}

void ListView::SetMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool ListView::MultiSelect() const { return selectionMode() != QAbstractItemView::SingleSelection; }

QTreeWidgetItem* ListView::row(int index) const
{
    if (index < 1 || index > topLevelItemCount()) return nullptr;
    return topLevelItem(index - 1);
}

void ListView::applyIcon(QTreeWidgetItem* item, int icon) const
{
    item->setData(0, kIconRole, icon);
    // Icon numbers index the list from 1; 0 or a number past the list shows no icon but is still
    // stored, so a later SetSmallIcons can fill it in.
    item->setIcon(0, icon >= 1 && icon <= icons_.size() ? icons_[icon - 1] : QIcon());
}

QTreeWidgetItem* ListView::makeRow(const QString& text, const QStringList& subItems, int smallIcon) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    for (int i = 0; i < subItems.size(); ++i) item->setText(i + 1, subItems[i]);
    applyIcon(item, smallIcon);
    return item;
}

int ListView::Add(const QString& text, const QStringList& subItems, int smallIcon)
{
    addTopLevelItem(makeRow(text, subItems, smallIcon));
    return topLevelItemCount();
}

int ListView::Insert(int index, const QString& text, const QStringList& subItems, int smallIcon)
{
    // Any position from 1 to one past the last row is accepted, the last one appending; anything
    // else returns 0 and adds nothing.
    if (index < 1 || index > topLevelItemCount() + 1) return 0;
    insertTopLevelItem(index - 1, makeRow(text, subItems, smallIcon));
    return index;
}

bool ListView::Remove(int index)
{
    QTreeWidgetItem* it = row(index);
    if (!it) return false;
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
    delete takeTopLevelItem(index - 1);
    return true;
}

void ListView::Clear() { clear(); }

QString ListView::Text(int index) const
{
    const QTreeWidgetItem* it = row(index);
    return it ? it->text(0) : QString();
}

void ListView::SetText(int index, const QString& text)
{
    if (QTreeWidgetItem* it = row(index)) it->setText(0, text);
}

QString ListView::SubItem(int index, int sub) const
{
    const QTreeWidgetItem* it = row(index);
    return it && sub >= 1 ? it->text(sub) : QString();
}

void ListView::SetSubItem(int index, int sub, const QString& text)
{
    if (QTreeWidgetItem* it = row(index); it && sub >= 1) it->setText(sub, text);
}

QStringList ListView::SubItems(int index) const
{
    QStringList out;
    if (const QTreeWidgetItem* it = row(index))
        for (int c = 1; c < std::max(columnCount(), it->columnCount()); ++c) out << it->text(c);
    return out;
}

int ListView::SmallIcon(int index) const
{
    const QTreeWidgetItem* it = row(index);
    return it ? it->data(0, kIconRole).toInt() : 0;
}

void ListView::SetSmallIcon(int index, int icon)
{
    if (QTreeWidgetItem* it = row(index)) applyIcon(it, icon);
}

bool ListView::Selected(int index) const
{
    const QTreeWidgetItem* it = row(index);
    return it && it->isSelected();
}

void ListView::SetSelected(int index, bool on)
{
    QTreeWidgetItem* it = row(index);
    if (!it) return;
    const QModelIndex mi = indexFromItem(it);
    if (!on) {
        selectionModel()->select(mi, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return;
    }
    if (MultiSelect()) {
        selectionModel()->select(mi, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The current row moves without changing the selection, so other selected rows stay
        // selected.
        selectionModel()->setCurrentIndex(mi, QItemSelectionModel::NoUpdate);
    } else {
        // In single selection, making the row current with ClearAndSelect both moves the current
        // row and drops the previous selection.
        selectionModel()->setCurrentIndex(mi, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

int ListView::SelectedItem() const
{
    const QTreeWidgetItem* cur = currentItem();
    // The current row wins when it is selected; otherwise the first selected row in order is
    // returned, and 0 when none is.
    if (cur && cur->isSelected()) return indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(cur)) + 1;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected()) return i + 1;
    return 0;
}

int ListView::CurrentItem() const
{
    QTreeWidgetItem* cur = currentItem();
    return cur ? indexOfTopLevelItem(cur) + 1 : 0;
}

void ListView::SetSelectedItem(int index)
{
    QTreeWidgetItem* it = row(index);
    if (!it) {
        // 0 clears the selection; any other position out of range changes nothing.
        if (index == 0) clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(indexFromItem(it),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QList<int> ListView::SelectedItems() const
{
    QList<int> out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected()) out << i + 1;
    return out;
}

void ListView::EnsureVisible(int index)
{
    if (QTreeWidgetItem* it = row(index)) scrollToItem(it);
}

int ListView::FindItem(const QString& text, int start) const
{
    if (text.isEmpty()) return 0;
    // A start below 1 searches from the first row.
    for (int i = std::max(1, start); i <= topLevelItemCount(); ++i) {
        const QString t = topLevelItem(i - 1)->text(0);
        if (!t.startsWith(text, Qt::CaseInsensitive)) continue;
        // The prefix must end at a word boundary: "Ad" finds "Ad break" or "ad" but not "Adverts",
        // since v is a letter.
        if (t.size() == text.size() || !isWordChar(t.at(text.size()))) return i;
    }
    return 0;
}

void ListView::keyPressEvent(QKeyEvent* e)
{
    const QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(e);
    QTreeWidgetItem* after = currentItem();
    // ItemClick fires only when the key actually moved the current row, not for keys that leave it
    // in place.
    if (after && after != before && ItemClick) ItemClick(indexOfTopLevelItem(after) + 1);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTreeWidget::mouseDoubleClickEvent(e);
    if (DblClick) DblClick();
}

} // namespace station
