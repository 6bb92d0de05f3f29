#pragma once
// The drives of the list control on Linux: the mounted volumes (the root and the mount points of other volumes), in a
// stable order (the root first, then by mount point), with the kind of drive and the volume's name.
#include <QList>
#include <QString>

namespace station::mc {

// Drive kinds, numbered as the window system numbers them.
enum DriveType { DriveUnknown = 0, DriveNoRoot = 1, DriveRemovable = 2, DriveFixed = 3, DriveRemote = 4, DriveCdRom = 5,
                 DriveRamDisk = 6 };

struct VolumeInfo {
    QString root;          // the mount point, such as "/" or "/media/stick"
    int type = DriveFixed;
    bool infoOk = true;    // whether the volume's information could be read (an optical drive without a disc: no)
    QString volumeName;    // "" for a volume without a name
    QString device;        // the mounted device ("/dev/sda1"), "" for volumes without one
};

// The label painted before a drive: "Floppy" for removable drives; for fixed, remote, optical and RAM drives the
// volume name with every word capitalised, "Local Disc" for a volume without a name, and when the information cannot
// be read "CD Drive" for an optical drive and "" otherwise; "" for any other kind.
QString driveLabel(const VolumeInfo& v);

// Every word capitalised, the rest in lower case ("MY DISK" -> "My Disk").
QString properCase(const QString& s);

// Reads the mounted volumes from the system (/proc/self/mountinfo, /sys/class/block, /dev/disk/by-label).
QList<VolumeInfo> mountedVolumes();

// The mount table parser on its own, for a given mountinfo text; isDir tells which mount points are folders.
QList<VolumeInfo> parseMountInfo(const QByteArray& mountinfo);

} // namespace station::mc
