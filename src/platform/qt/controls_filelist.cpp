/*
 * Lists the files of a folder that match a semicolon-separated wildcard list in a single-selection
 * list widget and raises the Click and DblClick callbacks. SetPath and SetPattern relist through
 * list() with nothing kept, Refresh relists keeping the current name, and list() rebuilds the rows
 * with the widget's signals blocked. Click is raised by selection from code, by a left click on an
 * item, and by a key that moves the selection.
 */
#include "controls_filelist.h"
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace station {

namespace {

// Example "a*c" against "abc": a matches a, the star records pi 1 and ni 1, c fails on b so the
// match restarts one name character later at ni 2, c matches c, and the trailing loop leaves pi at
// 3, the pattern's end, giving true. Characters are compared case-folded.
bool matchFrom(const QString& p, qsizetype pi, const QString& n, qsizetype ni)
{
    // Iterative matcher with one back-tracking point per "*": linear enough for file names.
    qsizetype starP = -1, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == QLatin1Char('*')) {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() &&
                   (p[pi] == QLatin1Char('?') || p[pi].toCaseFolded() == n[ni].toCaseFolded())) {
            ++pi, ++ni;
        } else if (starP >= 0) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == QLatin1Char('*')) ++pi;
    return pi == p.size();
}

} // namespace

bool wildcardMatch(const QString& pattern, const QString& name)
{
    // Short-cut so that "*.*" also matches names without a dot, which the general matcher would
    // refuse.
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) return true;
    return matchFrom(pattern, 0, name, 0);
}

bool patternListMatch(const QString& patterns, const QString& name)
{
    bool any = false;
    for (const QString& raw : patterns.split(QLatin1Char(';'))) {
        const QString p = raw.trimmed();
        if (p.isEmpty()) continue;
        any = true;
        if (wildcardMatch(p, name)) return true;
    }
    // A list of only blanks and separators, such as " ; ", holds no pattern and so matches every
    // name.
    return !any;
}

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

void FileListBox::SetPath(const QString& path)
{
    QString p = QDir::fromNativeSeparators(path);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    path_ = p;
    list({});
}

void FileListBox::SetPattern(const QString& pattern)
{
    pattern_ = pattern;
    list({});
}

void FileListBox::Refresh() { list(FileName()); }

void FileListBox::list(const QString& keep)
{
    QStringList names;
    if (!path_.isEmpty()) {
        QDir dir(path_);
        if (dir.exists()) {
            // Files only (symbolic links to files count, broken links and hidden files do not).
            const QStringList all = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
            for (const QString& n : all)
                if (patternListMatch(pattern_, n)) names << n;
            // Names that are equal without regard to case fall back to plain comparison, so
            // "A.txt" comes before "a.txt" and the order does not depend on the directory.
            std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
                const int c = QString::compare(a, b, Qt::CaseInsensitive);
                return c != 0 ? c < 0 : a < b;
            });
        }
    }
    // Without the blocker, clearing and refilling would emit the widget's current-row and
    // selection signals for every change.
    const QSignalBlocker block(this);
    clear();
    addItems(names);
    const int keepAt = keep.isEmpty() ? -1 : static_cast<int>(names.indexOf(keep));
    if (keepAt >= 0) setCurrentRow(keepAt);
}

int FileListBox::ListIndex() const
{
    const QListWidgetItem* cur = currentItem();
    // A current item that is not selected counts as no selection.
    return cur && cur->isSelected() ? row(cur) : -1;
}

bool FileListBox::SetListIndex(int index)
{
    if (index == -1) {
        setCurrentRow(-1);
        clearSelection();
        return true;
    }
    if (index < 0 || index >= count()) return false;
    setCurrentRow(index);
    scrollToItem(item(index));
    if (Click) Click();
    return true;
}

QString FileListBox::List(int index) const
{
    const QListWidgetItem* it = index >= 0 && index < count() ? item(index) : nullptr;
    return it ? it->text() : QString();
}

QString FileListBox::FileName() const { return List(ListIndex()); }

void FileListBox::mousePressEvent(QMouseEvent* e)
{
    QListWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && itemAt(e->position().toPoint()) && ListIndex() >= 0 && Click) Click();
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListWidget::mouseDoubleClickEvent(e);
    if (DblClick) DblClick();
}

void FileListBox::keyPressEvent(QKeyEvent* e)
{
    const int before = ListIndex();
    QListWidget::keyPressEvent(e);
    const int after = ListIndex();
    if (after >= 0 && after != before && Click) Click();
}

} // namespace station
