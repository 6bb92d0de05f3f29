// The list control's modes: refilling from the file system, the drives and their labels, the folder tree that opens
// and closes on double click, the tree's indent lines, icons from the desktop's icon theme and the Mode 0 sort.
#include "listcontrol/folder_search.h"
#include "listcontrol/mc_listbox.h"
#include <QCollator>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QStyle>
#include <algorithm>

namespace station {

using namespace mc;

namespace {

// Folder levels of a path: its separators, a closing one not counted ("/" 0, "/home" 1, "/mnt/data" 2).
int sepCount(const QString& path)
{
    // A closing separator is not counted, so "/home/" gives 1 like "/home". The n > 0 check keeps
    // "/" at 0 rather than -1.
    int n = int(path.count(QLatin1Char('/')));
    if (path.endsWith(QLatin1Char('/')) && n > 0) --n;
    return n;
}

// Adds a slash only when missing: "/" stays "/" and "/mnt" becomes "/mnt/". Folder paths get a
// slash here before their children's names are joined to them.
QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A new item: the name, no icon, not bold.
QString record(const QString& text)
{
    // The tail is built once. Fields are joined by kSep in the order name, icon, bold, which is
    // the order ListIcon (field 1) and ListBold (field 2) read back.
    static const QString tail = McListBox::kSep + QStringLiteral("-1") + McListBox::kSep + QStringLiteral("False");
    QString r;
    r.reserve(text.size() + tail.size());
    r.append(text).append(tail);
    return r;
}

} // namespace

// The list starts empty, with no cached icons and a reset selection, so mode 0 and unknown modes
// end with no items. items_ and driveSeps_ grow in step, so each row's index is valid in both.
void McListBox::FillList()
{
    clearItems();
    iconCache_.clear();
    ResetSelection();
    switch (mode_) {
    case 1: case 4: case 5: {
        const QStringList drives = GetDrives();
        items_.reserve(drives.size());
        // Each drive root gets its own separator count as its driveSeps, so checkItem finds a
        // depth of 0 for the root and does not indent it.
        for (const QString& d : drives) insertItem(-1, record(d), sepCount(d));
        break;
    }
    case 2: case 3: {
        QStringList files, folders;
        // Mode 2 lists folders matching "*.*" and mode 3 lists files matching filter_. The result
        // of ListDir is ignored, so a failed search simply leaves fewer rows.
        ListDir(path_, files, folders, mode_ == 2 ? QStringLiteral("*.*") : filter_);
        const QStringList& names = mode_ == 2 ? folders : files;
        items_.reserve(names.size());
        driveSeps_.reserve(size_t(names.size()));
        for (const QString& n : names) {
            // Bare names contain no slash, so with driveSeps 0 checkItem finds depth 0 and does
            // not indent them.
            items_.append(record(n));
            driveSeps_.push_back(0);
        }
        break;
    }
    default: break;
    }
}

bool McListBox::ListDir(const QString& folder, QStringList& files, QStringList& folders, const QString& pattern) const
{
    const QString dir = withSlash(folder);
    SearchOptions opt;
    opt.showHidden = showHiddenFiles_;
    opt.showSystem = showSystemFiles_;
    return searchFolder(dir, pattern, opt, files, folders);
}

// drives_ is replaced on each call and is what isDriveText, GetDriveLabel, driveSepsFor and
// ExtractIcon consult. Without a driveSource the list is empty.
QStringList McListBox::GetDrives()
{
    drives_ = driveSource ? driveSource() : QList<VolumeInfo>{};
    QStringList out;
    for (const VolumeInfo& v : drives_) out.append(v.root);
    return out;
}

bool McListBox::isDriveText(const QString& text) const
{
    for (const VolumeInfo& v : drives_)
        if (v.root == text) return true;
    return false;
}

QString McListBox::GetDriveLabel(const QString& root) const
{
    // Trailing slashes are stripped but one character is always kept, so "/" stays "/" and
    // "/mnt/usb/" becomes "/mnt/usb". drives_ is searched before the currently mounted volumes,
    // and the result is empty when neither has the root.
    QString r = root;
    while (r.size() > 1 && r.endsWith(QLatin1Char('/'))) r.chop(1);
    for (const VolumeInfo& v : drives_)
        if (v.root == r) return driveLabel(v);
    for (const VolumeInfo& v : mountedVolumes())
        if (v.root == r) return driveLabel(v);
    return {};
}

int McListBox::driveSepsFor(const QString& text) const
{
    // The longest matching root wins. For "/mnt/data/x" with roots "/" and "/mnt/data", both
    // match, and the longer one gives 2 separators. No match gives 0.
    int best = -1, seps = 0;
    for (const VolumeInfo& v : drives_) {
        const bool under = text == v.root || text.startsWith(withSlash(v.root));
        if (under && int(v.root.size()) > best) {
            best = int(v.root.size());
            seps = sepCount(v.root);
        }
    }
    return seps;
}

void McListBox::CheckItem(QString& text, double& x, double& y)
{
    // A y of -1 only measures: x advances and text is shortened, but nothing is drawn.
    checkItem(text, x, y, driveSepsFor(text), y != -1);
}

void McListBox::checkItem(QString& text, double& x, double y, int driveSeps, bool draw)
{
    const double h = rowHeight_;
    const QRgb grey = resolve(kSysColor | 17, palette());
    Surface s(image_);
    // Example: with h 22, text "/mnt/data/a/b" under a drive with 2 separators has 4 separators,
    // so depth is 2. x moves 44 pixels and text becomes "b".
    const int depth = std::max(0, sepCount(text) - driveSeps);
    for (int level = 0; level < depth; ++level) {
        // Each vertical line runs two pixels past the row's bottom, at the centre of its indent
        // column.
        if (draw) s.line(x + h / 2, y, x + h / 2, y + h + 2, grey);
        x += h;
    }
    if (depth > 0) {
        QString t = text;
        if (t.endsWith(QLatin1Char('/'))) t.chop(1);
        text = t.mid(t.lastIndexOf(QLatin1Char('/')) + 1);
    }
    // The tick runs from the centre of the last indent column to x, where the text starts. It is
    // drawn even at depth 0.
    if (draw) s.line(x - h / 2, y + h / 2, x, y + h / 2, grey);
}

void McListBox::UserControl_DblClick()
{
    // Only the tree modes 4 and 5 open and close nodes. Refresh and the DbClick event run in every
    // mode.
    if ((mode_ == 4 || mode_ == 5) && current_ >= 0 && current_ < items_.size()) {
        const int node = current_;
        const QString prefix = withSlash(List(node));
        // Children inherit the node's driveSeps, so they indent from the same drive root. Matching
        // it while closing keeps the scan within this drive's rows.
        const int ds = driveSeps_[size_t(node)];
        int removed = 0;
        // Close: the node's whole subtree follows it without a gap (and never reaches into another drive's rows).
        while (node + 1 < items_.size() && items_[node + 1].startsWith(prefix) && driveSeps_[size_t(node + 1)] == ds) {
            // Rows are removed one at a time from node + 1 so items_ and driveSeps_ stay the same
            // length.
            removeItemAt(node + 1);
            ++removed;
        }
        setListBold(node, false);
        if (removed == 0) {
            QStringList files, folders;
            ListDir(prefix, files, folders, QStringLiteral("*.*"));
            // The node is marked open before its contents are known, so an empty folder is also
            // shown bold.
            setListBold(node, true);
            QStringList add;
            for (const QString& f : folders) add.append(record(prefix + f));
            if (mode_ == 5) {
                QStringList files2, folders2;
                ListDir(prefix, files2, folders2, filter_);
                for (const QString& f : files2) add.append(record(prefix + f));
            }
            if (!add.isEmpty()) {
                // The new rows are spliced in right after the node, with full paths so their depth
                // can be counted. driveSeps_ receives the same number of ds entries at the same
                // position.
                QStringList merged = items_.mid(0, node + 1);
                merged.append(add);
                merged.append(items_.mid(node + 1));
                items_ = std::move(merged);
                driveSeps_.insert(driveSeps_.begin() + node + 1, size_t(add.size()), ds);
            }
        }
    }
    Refresh();
    if (DbClick) DbClick();
}

QPixmap McListBox::ExtractIcon(const QString& path, int size) const
{
    // Size 0 gives 16 pixels and any other value gives 32. Every call is counted in
    // iconExtractions_, cached or not.
    ++iconExtractions_;
    const int px = size == 0 ? 16 : 32;
    QIcon icon;
    QStyle::StandardPixmap fallback = QStyle::SP_FileIcon;
    if (isDriveText(path)) {
        int type = DriveFixed;
        // A drive missing from drives_ counts as fixed. When roots repeat, the last match decides.
        for (const VolumeInfo& v : drives_)
            if (v.root == path) type = v.type;
        const char* name = type == DriveRemovable ? "drive-removable-media"
                         : type == DriveCdRom     ? "drive-optical"
                         : type == DriveRemote    ? "folder-remote"
                                                  : "drive-harddisk";
        icon = QIcon::fromTheme(QLatin1String(name));
        fallback = type == DriveCdRom ? QStyle::SP_DriveCDIcon : QStyle::SP_DriveHDIcon;
    } else if (QFileInfo(path).isDir()) {
        icon = QIcon::fromTheme(QStringLiteral("folder"));
        fallback = QStyle::SP_DirIcon;
    } else {
        static const QMimeDatabase db;
        // The type is judged from the name's extension only, so the file is not opened. The theme
        // icon of the type is used, or else its generic icon.
        const QMimeType mt = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        icon = QIcon::fromTheme(mt.iconName(), QIcon::fromTheme(mt.genericIconName()));
    }
    // When the theme has no such icon, the style's standard pixmap for the chosen kind is used.
    if (icon.isNull()) icon = style()->standardIcon(fallback, nullptr, this);
    return icon.pixmap(px, px);
}

void McListBox::SortItems(int order)
{
    // Only mode 0 sorts, and only for order -1 (ascending) or 1 (descending). Any other order,
    // such as the default 0, keeps the insertion order. Letter case is ignored.
    if (mode_ != 0 || (order != -1 && order != 1)) return;
    QCollator coll;
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    // Each item goes before the first one it sorts before (ascending) or after (descending): a stable sort. Every
    // layout sorts, so a list that is in order already is left as it is.
    const auto before = [&](const QString& a, const QString& b) {
        const int c = coll.compare(a, b);
        return order == -1 ? c < 0 : c > 0;
    };
    // Checking first skips the sort for a list that is already in order.
    if (!std::is_sorted(items_.begin(), items_.end(), before))
        std::stable_sort(items_.begin(), items_.end(), before);
}

} // namespace station
