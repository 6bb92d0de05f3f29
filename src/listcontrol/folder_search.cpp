/*
 * Lists one directory through POSIX calls on an open folder descriptor, keeping the entries whose
 * names pass matchesPattern. Each kept entry is classed as folder or file and filtered for hidden
 * and unreadable entries unless the options ask for them. The kept entries are then sorted by
 * case-folded name and appended to the caller's lists; glob does the wildcard match that
 * matchesPattern builds on.
 */
#include "folder_search.h"
#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace station::mc {

namespace {

bool glob(const QChar* n, const QChar* nEnd, const QChar* p, const QChar* pEnd)
{
    // Iterative wildcard match with one backtracking point for the last "*".
    const QChar* star = nullptr;
    const QChar* resume = nullptr;
    // When a match fails after a "*", the name position moves one past where that "*" last began
    // and the pattern resumes after it: "a*c" against "abcbc" retries at each "c" until both ends
    // meet.
    while (n != nEnd) {
        if (p != pEnd && *p == QLatin1Char('*')) {
            star = ++p;
            resume = n;
            continue;
        }
        if (p != pEnd && (*p == QLatin1Char('?') || p->toCaseFolded() == n->toCaseFolded())) {
            ++p;
            ++n;
            continue;
        }
        if (!star) return false;
        p = star;
        n = ++resume;
    }
    while (p != pEnd && *p == QLatin1Char('*')) ++p;
    return p == pEnd;
}

constexpr long kMsdosMagic = 0x4d44;

struct RawEntry {
    QString name;
    QString key;   // the name case-folded, for the order
    bool folder;
};

} // namespace

bool matchesPattern(const QString& name, const QString& pattern)
{
    if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*")) return true;
    if (glob(name.constData(), name.constData() + name.size(), pattern.constData(),
             pattern.constData() + pattern.size()))
        return true;
    // The fallback for "name.*": "readme" fails "read*.*" for want of a dot, then matches "read*".
    if (pattern.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.'))) {
        const QString base = pattern.chopped(2);
        return glob(name.constData(), name.constData() + name.size(), base.constData(),
                    base.constData() + base.size());
    }
    return false;
}

bool searchFolder(const QString& folder, const QString& pattern, const SearchOptions& opt, QStringList& files,
                  QStringList& folders)
{
    // An empty folder name reads the root.
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder);
    const int dfd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    DIR* dir = ::fdopendir(dfd);
    // The descriptor passes to the DIR only on success, so here it is closed by hand.
    if (!dir) {
        ::close(dfd);
        return false;
    }
    bool fat = false;
    if (!opt.showHidden) {
        struct statfs sfs {};
        // FAT attributes are read only where the file system's statfs type equals kMsdosMagic, and
        // only when hidden entries are left out.
        fat = ::fstatfs(dfd, &sfs) == 0 && sfs.f_type == kMsdosMagic;
    }

    std::vector<RawEntry> found;
    bool anyMatch = false;
    while (dirent* e = ::readdir(dir)) {
        const char* raw = e->d_name;
        const bool dot = raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0));
        const QString name = QFile::decodeName(raw);
        if (!matchesPattern(name, pattern)) continue;
        // Set before the dot test, so a pattern that matches only "." or ".." still returns true
        // with nothing appended.
        anyMatch = true;
        if (dot) continue;

        bool isFolder = e->d_type == DT_DIR;
        // With no type from readdir, or for a link, fstatat follows the link, so a link to a
        // folder is listed as a folder.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            isFolder = ::fstatat(dfd, raw, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (!opt.showHidden) {
            bool hidden = raw[0] == '.';
            if (!hidden && fat) {
                const int fd = ::openat(dfd, raw, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
                // An entry that cannot be opened keeps the visibility the dot test gave it.
                if (fd >= 0) {
                    quint32 attrs = 0;
                    if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attrs) == 0) hidden = (attrs & ATTR_HIDDEN) != 0;
                    ::close(fd);
                }
            }
            if (hidden) continue;
        }
        // Entries the effective user cannot read count as system entries.
        if (!opt.showSystem && ::faccessat(dfd, raw, R_OK, AT_EACCESS) != 0) continue;
        found.push_back({name, name.toCaseFolded(), isFolder});
    }
    ::closedir(dir);
    if (!anyMatch) return false;

    std::sort(found.begin(), found.end(), [](const RawEntry& a, const RawEntry& b) {
        // Equal case-folded keys fall back to the exact name, so "A" sorts before "a" whatever
        // order readdir gave.
        return a.key != b.key ? a.key < b.key : a.name < b.name;
    });
    for (auto& e : found) (e.folder ? folders : files).append(e.name);
    return true;
}

} // namespace station::mc
