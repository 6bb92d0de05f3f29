/*
 * Lists the volumes shown by the drive modes, read from /proc/self/mountinfo. parseMountInfo keeps
 * the root mount, block devices mounted whole and network shares, lets a later mount on a point
 * replace an earlier one, and sorts "/" first. mountedVolumes then drops points that are not
 * directories, marks fixed devices as removable from sysfs, reads labels from /dev/disk/by-label,
 * and makes sure "/" is first. driveLabel and properCase turn a volume into its display name.
 */
#include "volumes.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <set>

namespace station::mc {

namespace {

// Mount table fields escape blanks and a few other characters as \ooo.
QString unescapeOctal(const QByteArray& s)
{
    // "my\040disk" gives "my disk". The result is decoded with the local file-name encoding.
    QByteArray out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size()) {
            bool ok = false;
            const int v = s.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(v));
                i += 3;
                continue;
            }
        }
        out.append(s[i]);
    }
    return QFile::decodeName(out);
}

// /dev/disk/by-label escapes characters as \xHH.
QString unescapeHex(const QString& s)
{
    // "a\x20b" gives "a b". The skip of 3 covers the x and two hex digits.
    QByteArray in = QFile::encodeName(s), out;
    for (int i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
            bool ok = false;
            const int v = in.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(v));
                i += 3;
                continue;
            }
        }
        out.append(in[i]);
    }
    return QString::fromUtf8(out);
}

const std::set<QByteArray>& remoteTypes()
{
    static const std::set<QByteArray> t{"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs", "9p", "afs",
                                        "ceph", "glusterfs", "fuse.rclone"};
    return t;
}

QString readLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}

bool removableDevice(const QString& device)
{
    // Symbolic links such as by-uuid entries resolve to the real node. A partition's sysfs entry
    // has a "partition" file, so the removable flag is read from its parent disk: sdb1 reads from
    // sdb.
    const QString dev = QFileInfo(device).canonicalFilePath();
    if (dev.isEmpty()) return false;
    QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + QFileInfo(dev).fileName()).canonicalFilePath();
    if (sys.isEmpty()) return false;
    if (QFile::exists(sys + QStringLiteral("/partition"))) sys = QFileInfo(sys).absolutePath();
    return readLine(sys + QStringLiteral("/removable")) == QLatin1String("1");
}

QString labelOf(const QString& device)
{
    const QString dev = QFileInfo(device).canonicalFilePath();
    if (dev.isEmpty()) return {};
    QDir byLabel(QStringLiteral("/dev/disk/by-label"));
    const auto entries = byLabel.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    // Each label link is resolved and compared with the device, so the first link that points at
    // it names the volume.
    for (const QFileInfo& e : entries)
        if (e.canonicalFilePath() == dev) return unescapeHex(e.fileName());
    return {};
}

} // namespace

// Lower-cases the text, then upper-cases the first letter or digit at the start or after
// whitespace. Other punctuation keeps the next letter lower: "MY-DISK data" gives "My-disk Data".
QString properCase(const QString& s)
{
    QString out = s.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isLetterOrNumber()) {
            if (start) c = c.toUpper();
            start = false;
        } else {
            start = c.isSpace();
        }
    }
    return out;
}

QString driveLabel(const VolumeInfo& v)
{
    // Removable drives are always "Floppy". The other listed types use their proper-cased name, or
    // "Local Disc" when the name is empty, but only with infoOk. Without it, a CD drive shows "CD
    // Drive" and the others show empty text.
    switch (v.type) {
    case DriveRemovable: return QStringLiteral("Floppy");
    case DriveFixed: case DriveRemote: case DriveCdRom: case DriveRamDisk:
        if (v.infoOk) return v.volumeName.isEmpty() ? QStringLiteral("Local Disc") : properCase(v.volumeName);
        return v.type == DriveCdRom ? QStringLiteral("CD Drive") : QString();
    default: return {};
    }
}

QList<VolumeInfo> parseMountInfo(const QByteArray& mountinfo)
{
    QList<VolumeInfo> out;
    std::set<QString> seen;
    for (const QByteArray& line : mountinfo.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // Fields are: ID, parent, device number, root, mount point, options, optional tags, "-",
        // type, source. A line needs the "-" at index 6 or later with two fields after it. An
        // example is "36 35 8:17 / /mnt rw - ext4 /dev/sdb1 rw".
        const int dash = f.indexOf("-");
        if (f.size() < 7 || dash < 6 || dash + 2 >= f.size()) continue;
        const QString mountRoot = unescapeOctal(f[3]);
        const QString point = unescapeOctal(f[4]);
        const QByteArray fstype = f[dash + 1];
        const QString source = unescapeOctal(f[dash + 2]);
        VolumeInfo v;
        v.root = point;
        if (point == QLatin1String("/")) {
            // The root mount is always kept. It gets a device only when its source is under /dev/.
            v.device = source.startsWith(QLatin1String("/dev/")) ? source : QString();
        } else {
            // Volumes of their own: block devices mounted whole (not bind mounts of a sub-folder or a file), and
            // network shares. Loop devices (packaged images) and memory file systems are not drives.
            if (mountRoot != QLatin1String("/")) continue;
            const bool remote = remoteTypes().count(fstype) > 0;
            const bool block = source.startsWith(QLatin1String("/dev/")) && !source.startsWith(QLatin1String("/dev/loop"));
            if (!remote && !block) continue;
            // Shares get the remote type and no device, so no label or removable check is done for
            // them.
            if (remote) v.type = DriveRemote;
            else v.device = source;
        }
        // Applies to the root mount too.
        if (fstype == "iso9660" || fstype == "udf") v.type = DriveCdRom;
        // The replacement keeps the earlier entry's place in the list.
        if (seen.count(v.root)) {
            // A later mount on the same point hides the earlier one.
            for (auto& o : out)
                if (o.root == v.root) o = v;
            continue;
        }
        seen.insert(v.root);
        out.append(v);
    }
    // Stable, with "/" first and the rest in QString order of their mount points.
    std::stable_sort(out.begin(), out.end(), [](const VolumeInfo& a, const VolumeInfo& b) {
        if (a.root == QLatin1String("/")) return b.root != QLatin1String("/");
        if (b.root == QLatin1String("/")) return false;
        return a.root < b.root;
    });
    return out;
}

QList<VolumeInfo> mountedVolumes()
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    QByteArray text;
    // An unreadable table gives empty text, which leaves only the "/" added below.
    if (f.open(QIODevice::ReadOnly)) text = f.readAll();
    QList<VolumeInfo> vols = parseMountInfo(text);
    QList<VolumeInfo> out;
    for (VolumeInfo v : vols) {
        // Points that do not resolve to a directory for this process are dropped.
        if (!QFileInfo(v.root).isDir()) continue;
        if (!v.device.isEmpty()) {
            if (v.type == DriveFixed && removableDevice(v.device)) v.type = DriveRemovable;
            v.volumeName = labelOf(v.device);
        }
        out.append(v);
    }
    // "/" is always the first entry. When it is missing, a default VolumeInfo rooted at "/" is
    // added.
    if (out.isEmpty() || out.first().root != QLatin1String("/")) {
        VolumeInfo root;
        root.root = QStringLiteral("/");
        out.prepend(root);
    }
    return out;
}

} // namespace station::mc
