// Folder modes: listing folders and files with the hidden, system and pattern filters, the drives and their labels,
// the folder tree that opens and closes on double click, and the tree's indent lines.
#include "list_fixture.h"
#include "listcontrol/folder_search.h"
#include <QDir>
#include <QFile>

using namespace station;
using namespace station::testing;
using station::mc::VolumeInfo;

// Adds folder making, a fake drive list and a mouse-free double click to the shared list fixture.
class FolderFixture : public ListFixture {
protected:
    QString mk(const QString& sub)
    {
        // mkpath also creates any missing parents, so one call can make c/Data/Clips.
        QDir().mkpath(fp.path(sub));
        return fp.path(sub);
    }
    // Two drives inside the program folder: c (a volume without a name) and d (named "BACKUP DISK").
    void drives()
    {
        c = mk("c");
        d = mk("d");
        // These copies let the lambda own its strings instead of reading the fixture's members
        // whenever the control calls it.
        const QString cc = c, dd = d;
        box->driveSource = [cc, dd] {
            VolumeInfo vc;
            vc.root = cc;
            VolumeInfo vd;
            vd.root = dd;
            vd.volumeName = "BACKUP DISK";
            return QList<VolumeInfo>{vc, vd};
        };
    }
    // Selects the row and then calls the double-click handler directly, with no mouse events.
    void dbl(int row)
    {
        box->setListIndex(row);
        box->UserControl_DblClick();
    }
    QString c, d;
};

TEST(McFolderSearch, WildcardsFollowTheFileSearch)
{
    struct { const char* name; const char* pattern; bool match; } cases[] = {
        {"a.swf", "*.swf", true}, {"A.SWF", "*.swf", true}, {"b.jpg", "*.swf", false},
        {"noext", "*.*", true}, {"noext", "*", true}, {"noext", "noext.*", true}, {"x.tar.gz", "*.gz", true},
        {"ab", "a?", true}, {"abc", "a?", false}, {"clip.avi", "c*p.a?i", true}, {"swf", "*.swf", false},
    };
    // Matching ignores case, and "*" and "*.*" both take a name without a dot. "x.*" takes the
    // bare name x, "*.swf" needs the dot so "swf" fails, and "?" stands for exactly one character.
    for (auto& c : cases) EXPECT_EQ(mc::matchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST_F(FolderFixture, FolderModeLeavesHiddenFoldersOutUnlessAsked)
{
    make();
    for (QString f : {"Logo/Sport", "Logo/News", "Logo/.Old"}) mk("Media/" + f);
    fp.writeFile("Media/Logo/file.swf");
    box->setMode(2);
    box->setPath(fp.path("Media/Logo"));
    // Items come sorted, so News precedes Sport even though Sport was made first. Folder mode
    // lists no files, and ".Old" stays out as a hidden name.
    EXPECT_EQ(texts(*box), (QStringList{"News", "Sport"}));
    // Changing the flag refills the list at once, with no new path.
    box->setShowHiddenFiles(true);
    EXPECT_EQ(texts(*box), (QStringList{".Old", "News", "Sport"}));
}

TEST_F(FolderFixture, FileModeListsWhatMatchesTheFilter)
{
    make();
    fp.writeFile("lib/a.swf");
    fp.writeFile("lib/b.jpg");
    fp.writeFile("lib/.hidden.swf");
    mk("lib/c");
    mk("lib/d.swf");   // a folder that matches is not a file
    box->setMode(3);
    box->setFilter("*.swf");
    box->setPath(fp.path("lib"));
    // .hidden.swf is hidden, b.jpg fails the filter, and c and d.swf are folders, which leaves a
    // single item.
    EXPECT_EQ(texts(*box), QStringList{"a.swf"});
    // A new filter refills the list straight away.
    box->setFilter("*.*");
    EXPECT_EQ(texts(*box), (QStringList{"a.swf", "b.jpg"}));
}

TEST_F(FolderFixture, UnreadableEntriesAreSystemEntries)
{
    make();
    fp.writeFile("lib/ok.txt");
    QFile::link(fp.path("lib/missing"), fp.path("lib/dangling.txt"));   // cannot be read by anyone
    box->setMode(3);
    box->setPath(fp.path("lib"));
    // The dangling link is held back as a system entry until system entries are shown.
    EXPECT_EQ(texts(*box), QStringList{"ok.txt"});
    box->setShowSystemFiles(true);
    EXPECT_EQ(texts(*box), (QStringList{"dangling.txt", "ok.txt"}));
}

TEST_F(FolderFixture, MissingFolderGivesAnEmptyListWithoutAMessage)
{
    make();
    box->setMode(2);
    box->setPath(fp.path("nowhere"));
    // A folder that does not exist leaves both the list and the text empty and raises no message.
    EXPECT_EQ(box->ListCount(), 0);
    EXPECT_EQ(box->Text(), "");
    EXPECT_TRUE(fp.fakeDialogs.messages().isEmpty());
}

TEST_F(FolderFixture, EmptyPathListsTheRootFolder)
{
    make();
    box->setMode(2);
    box->setPath("");
    EXPECT_TRUE(texts(*box).contains("usr"));
    // The root folder's entries are listed, with no "." entry among them.
    EXPECT_FALSE(texts(*box).contains("."));
}

TEST_F(FolderFixture, DrivesAreListedWithTheirLabels)
{
    make();
    drives();
    box->setMode(1);
    // Mode 1 lists each drive's root path as its item text.
    EXPECT_EQ(texts(*box), (QStringList{c, d}));
    // A trailing slash still finds drive c, whose volume has no name and so gets Local Disc. The
    // name of drive d is title-cased.
    EXPECT_EQ(box->GetDriveLabel(c + "/"), "Local Disc");
    EXPECT_EQ(box->GetDriveLabel(d), "Backup Disk");
    // The current text is the first drive's root.
    EXPECT_EQ(box->Path() + box->Text(), box->Path() + c);
}

TEST(McDriveLabel, LabelsFollowTheKindOfDrive)
{
    struct { int type; bool ok; const char* name; const char* label; } cases[] = {
        {mc::DriveRemovable, true, "STICK", "Floppy"},
        {mc::DriveFixed, true, "", "Local Disc"},
        {mc::DriveFixed, true, "MY DISK", "My Disk"},
        {mc::DriveRemote, true, "share on server", "Share On Server"},
        {mc::DriveCdRom, false, "", "CD Drive"},
        {mc::DriveCdRom, true, "FILMS_2019", "Films_2019"},
        {mc::DriveFixed, false, "", ""},
        {mc::DriveUnknown, true, "X", ""},
    };
    for (auto& c : cases) {
        VolumeInfo v;
        v.type = c.type;
        v.infoOk = c.ok;
        v.volumeName = c.name;
        // A removable drive reads Floppy whatever its name, and a fixed drive without a name reads
        // Local Disc. Other names are title-cased per space-separated word, so FILMS_2019 gives
        // Films_2019. A CD drive whose info failed still reads CD Drive, while a failed fixed
        // drive and an unknown type both give an empty label.
        EXPECT_EQ(mc::driveLabel(v), QString(c.label)) << c.type << c.name;
    }
}

TEST(McVolumes, MountTableGivesTheRootAndOtherVolumes)
{
    // Each line follows the Linux mountinfo layout: the mount root is the fourth field, the mount
    // point the fifth, and the filesystem type and source come after the dash.
    const QByteArray table =
        "21 27 0:20 / /proc rw - proc proc rw\n"
        "25 23 0:23 / /dev/shm rw - tmpfs tmpfs rw\n"
        "27 1 254:0 / / rw - ext4 /dev/vda rw\n"
        "40 27 8:17 / /media/My\\040Stick rw - vfat /dev/sdb1 rw\n"
        "41 27 8:2 /sub /home/bound rw - ext4 /dev/sda2 rw\n"
        "42 27 7:0 / /snap/core rw - squashfs /dev/loop0 ro\n"
        "43 27 0:50 / /mnt/share rw - cifs //server/share rw\n"
        "44 27 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro\n"
        "45 27 8:3 / /data rw - ext4 /dev/sda3 rw\n";
    const QList<VolumeInfo> v = mc::parseMountInfo(table);
    QStringList roots;
    for (auto& x : v) roots << x.root;
    // The proc, tmpfs and squashfs loop mounts are left out, and so is the bind mount whose root
    // is /sub. The rest come sorted by mount point, with \040 decoded to a space.
    EXPECT_EQ(roots, (QStringList{"/", "/data", "/media/My Stick", "/mnt/cd", "/mnt/share"}));
    // iso9660 gives a CD drive and cifs a remote one, while device holds the source field.
    EXPECT_EQ(v[3].type, mc::DriveCdRom);
    EXPECT_EQ(v[4].type, mc::DriveRemote);
    EXPECT_EQ(v[2].device, "/dev/sdb1");
    // Checked against the running machine's own volumes, where the root comes first.
    EXPECT_EQ(mc::mountedVolumes().first().root, "/");
}

TEST_F(FolderFixture, TreeOpensAndClosesOnDoubleClick)
{
    make(300, 400);
    drives();
    mk("c/Windows");
    mk("c/Data/Clips");
    mk("c/Data/Music");
    box->setMode(4);
    EXPECT_EQ(texts(*box), (QStringList{c, d}));
    int dbClicks = 0;
    box->DbClick = [&] { ++dbClicks; };

    dbl(0);
    // Opening c inserts its sub-folders after it, sorted and as full paths. It also marks c bold
    // and keeps the current row at 0.
    EXPECT_EQ(texts(*box), (QStringList{c, c + "/Data", c + "/Windows", d}));
    EXPECT_TRUE(box->ListBold(0));
    EXPECT_EQ(box->ListIndex(), 0);
    dbl(1);
    // The children of Data go in between Data and its next sibling, Windows.
    EXPECT_EQ(texts(*box), (QStringList{c, c + "/Data", c + "/Data/Clips", c + "/Data/Music", c + "/Windows", d}));
    dbl(0);   // closing removes every deeper item too
    EXPECT_EQ(texts(*box), (QStringList{c, d}));
    EXPECT_FALSE(box->ListBold(0));
    // DbClick fires once for each of the three double clicks.
    EXPECT_EQ(dbClicks, 3);
}

TEST_F(FolderFixture, ClosingTheLastNodeRemovesItsSubtreeToTheEnd)
{
    make(300, 400);
    drives();
    mk("d/One/Two");
    box->setMode(4);
    // Opens d at row 1, then its child One at row 2.
    dbl(1);
    dbl(2);
    EXPECT_EQ(texts(*box), (QStringList{c, d, d + "/One", d + "/One/Two"}));
    // With d as the last node, closing it removes every following row down to the end of the list.
    dbl(1);
    EXPECT_EQ(texts(*box), (QStringList{c, d}));
    EXPECT_FALSE(box->ListBold(1));
}

TEST_F(FolderFixture, NodeWithoutSubFoldersStaysMarkedOpen)
{
    make(300, 400);
    drives();
    box->setMode(4);
    dbl(1);
    // A folder with no sub-folders adds no rows, yet it is still shown bold as open.
    EXPECT_EQ(box->ListCount(), 2);
    EXPECT_TRUE(box->ListBold(1));
}

TEST_F(FolderFixture, FolderAndFileTreeShowsFilesAfterFolders)
{
    make(300, 400);
    drives();
    mk("c/Data/Sub");
    fp.writeFile("c/Data/a.avi");
    fp.writeFile("c/Data/b.mp3");
    box->setMode(5);
    box->setFilter("*.avi");
    dbl(0);
    dbl(1);
    // In mode 5 a folder's sub-folders come before its files, and the filter drops b.mp3.
    EXPECT_EQ(texts(*box), (QStringList{c, c + "/Data", c + "/Data/Sub", c + "/Data/a.avi", d}));
}

TEST_F(FolderFixture, ClosingADriveNeverTakesAnotherDriveMountedBelowIt)
{
    make(300, 400);
    c = mk("c");
    const QString inner = mk("c/mnt");
    mk("c/mnt/x");
    // Captures this, so c is read only when the control calls the source.
    box->driveSource = [this, inner] {
        VolumeInfo a, b;
        a.root = c;
        b.root = inner;
        return QList<VolumeInfo>{a, b};
    };
    box->setMode(4);
    EXPECT_EQ(texts(*box), (QStringList{c, inner}));
    dbl(1);   // a closed drive with nothing below it opens
    EXPECT_EQ(texts(*box), (QStringList{c, inner, inner + "/x"}));
    dbl(0);
    // Opening c inserts its folder mnt ahead of the inner drive, which keeps its own opened child.
    EXPECT_EQ(texts(*box), (QStringList{c, c + "/mnt", inner, inner + "/x"}));
    dbl(0);
    // Closing c removes only c/mnt, because the removal stops at the inner drive's row.
    EXPECT_EQ(texts(*box), (QStringList{c, inner, inner + "/x"}));
}

TEST_F(FolderFixture, RefillClosesTheTreeAndEmptiesTheSelection)
{
    make(300, 400);
    drives();
    mk("c/Data");
    box->setMode(4);
    dbl(0);
    box->setListIndex(1);
    box->setShowHiddenFiles(true);
    // The refill closes every opened node and empties the selection, and the text then reads d.
    EXPECT_EQ(texts(*box), (QStringList{c, d}));
    EXPECT_EQ(box->SelCount(), 0);
    EXPECT_EQ(box->Text(), d);
}

TEST_F(FolderFixture, CheckItemIndentsAndDrawsTheConnectors)
{
    make(200, 100);
    box->driveSource = [] {
        VolumeInfo r;
        r.root = "/";
        return QList<VolumeInfo>{r};
    };
    box->setMode(1);   // reads the drives
    box->setMode(0);
    const QRgb white = 0xFFFFFF;
    QString text = "/data/clips";
    double x = 0, y = 46;
    // Given the drive root "/" and y 46, CheckItem cuts the text down to its last part and moves x
    // past the indent. The asserts fit 22 pixels per level below the root.
    box->CheckItem(text, x, y);
    EXPECT_EQ(x, 44);
    EXPECT_EQ(text, "clips");
    const QRgb grey = mc::resolve(mc::kSysColor | 17, box->palette()) & 0xFFFFFF;
    // Without this guard, the pixel checks below would pass trivially if the line colour were
    // white.
    ASSERT_NE(grey, white);
    for (int lx : {11, 33}) {
        // Vertical connectors at x 11 and 33, the middle of each level, run from y 46 to 69
        // inclusive. The stub at y 57 stops at x 43, just short of the text at 44.
        EXPECT_EQ(pixel(lx, 46), grey) << lx;
        EXPECT_EQ(pixel(lx, 69), grey) << lx;
        EXPECT_EQ(pixel(lx, 70), white) << lx;
        EXPECT_EQ(pixel(lx, 45), white) << lx;
    }
    EXPECT_EQ(pixel(34, 57), grey);
    EXPECT_EQ(pixel(43, 57), grey);
    EXPECT_EQ(pixel(44, 57), white);

    QString t2 = "/data/clips";
    double x2 = 0, y2 = -1;
    // Repainting clears the earlier lines first, so a blank pixel at (11, 50) shows that the next
    // call drew nothing.
    box->Refresh();
    box->CheckItem(t2, x2, y2);
    EXPECT_EQ(x2, 44);
    EXPECT_EQ(pixel(11, 50), white);   // y -1 only measures
}

TEST(McListBoxArrays, GetMaxIsTheUpperBound)
{
    // GetMax gives the last index, so an empty array gives -1.
    EXPECT_EQ(McListBox::GetMax({}), -1);
    EXPECT_EQ(McListBox::GetMax({"a", "b", "c", "d", "e"}), 4);
}

TEST_F(FolderFixture, DoubleClickOpensTheNodeBeforeItsEvent)
{
    make(300, 400);
    drives();
    mk("c/Data");
    box->setMode(4);
    QStringList log;
    box->SelChange = [&] { log << "SelChange"; };
    box->Click = [&] { log << "Click"; };
    box->MouseDown = [&](int&, int&, float&, float&) { log << "MouseDown"; };
    box->MouseUp = [&](int&, int&, float&, float&) { log << "MouseUp"; };
    box->DbClick = [&] { log << QString("DbClick %1").arg(box->ListCount()); };
    const QPointF at(30, 5);
    click(at);
    mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    release(at);
    // The double-click press raises DbClick but no MouseDown, and by then the node is already
    // open, giving three items. Its release raises MouseUp but no Click.
    EXPECT_EQ(log, (QStringList{"SelChange", "MouseDown", "MouseUp", "Click", "DbClick 3", "MouseUp"}));
}
