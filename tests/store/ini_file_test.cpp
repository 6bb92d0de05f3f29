/*
 * Tests IniFile against real files written into a FakePlatform's application folder: lookups that
 * ignore letter case, missing, damaged and unreadable files, adding and removing sections and
 * keys, names that are refused, and writes that keep every untouched byte and the file's line
 * ends. Each test gets a fresh fixture holding one FakePlatform and one IniFile, which tests bind
 * with setFilePath and may rebind. The helpers write files through the platform, read raw bytes
 * back, rewrite a file in place as another program would, list leftover temporaries and walk
 * sections by their 1-based index. Many checks compare exact file bytes after a write, so any
 * change to the writer's layout shows up here.
 */
#include "core/store/ini_file.h"
#include "support/fake_platform.h"
#include "convert/qt_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using station::IniFile;
using station::testing::FakePlatform;

namespace {

// Builds the array with the literal's full length, so NUL bytes inside it are kept; N - 1 drops
// only the terminating NUL. For example, withNul("a\0b") gives 3 bytes, where building from a
// plain char pointer would stop after "a".
template <size_t N> QByteArray withNul(const char (&s)[N]) { return QByteArray(s, N - 1); }

class IniFileTest : public ::testing::Test {
protected:
    // Supplies the folder that path() and put() work in.
    FakePlatform fp;
    // The store under test; tests bind it with setFilePath and may rebind it to another file.
    IniFile ini;

    QString path(const QString& sub) const { return fp.appPath() + u'/' + sub; }
    // Returns the full path of the file written, which tests then bind or compare against.
    QString put(const QString& sub, const QByteArray& bytes) { return fp.writeFile(sub, bytes); }
    static QByteArray bytesOf(const QString& p)
    {
        QFile f(p);
        // A file that cannot be opened reads as empty bytes, so a missing file and an empty one
        // compare equal here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the file's content in place (same inode), as a program writing the file itself does.
    static void overwrite(const QString& p, const QByteArray& bytes)
    {
        QFile f(p);
        // Truncating through the same QFile keeps the inode; the store's own writes replace the
        // inode (see the permissions test), so this is how a change that the store did not make is
        // produced.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QStringList leftovers() const
    {
        // Hidden files are included because the store's temporaries start with a dot, as in
        // ".Settings.ini.tmp-<pid>-0".
        QStringList names = QDir(fp.appPath()).entryList(QDir::Files | QDir::Hidden);
        return names.filter(QStringLiteral(".tmp-"));
    }
    QStringList walk()
    {
        QStringList names;
        auto sections = ini.Sections();
        // Items are numbered from 1 to Count; Item(0) and items past the end give an empty name
        // rather than failing.
        for (int i = 1; i <= sections.Count(); ++i) names << sections.Item(i).Name();
        return names;
    }
};

TEST_F(IniFileTest, SectionAndKeyNamesMatchWithoutLetterCase)
{
    ini.setFilePath(path("Settings.ini"));
    EXPECT_TRUE(ini.WriteValue("logo", "Height", "1200"));
    EXPECT_EQ(ini.ReadValue("Logo", "Height"), "1200");
    EXPECT_EQ(ini.ReadValue("LOGO", "height"), "1200");
    EXPECT_TRUE(ini.WriteValue("Logo", "HEIGHT", "900")); // the same key, not a second one
    EXPECT_EQ(ini.ReadValue("logo", "Height"), "900");
    EXPECT_EQ(ini.Sections().Count(), 1);
    EXPECT_EQ(ini.Sections().Item(1).Name(), "logo"); // the name as first written
    EXPECT_EQ(ini.Sections().Item(1).Keys().Count(), 1);
}

// Reading must neither create the file nor fail: the default comes back and the section view is
// empty.
TEST_F(IniFileTest, AMissingFileReadsAsTheDefaultAndIsNotCreatedByReading)
{
    ini.setFilePath(path("Nothing.ini"));
    EXPECT_EQ(ini.ReadValue("Output", "Monitor2"), "");
    EXPECT_EQ(ini.ReadValue("Page", "FrmHeight", "2000"), "2000");
    EXPECT_EQ(ini.Sections().Count(), 0);
    // Asking for an item that does not exist yields an empty section with no keys.
    EXPECT_EQ(ini.Sections().Item(1).Name(), "");
    EXPECT_EQ(ini.Sections().Item(1).Keys().Count(), 0);
    EXPECT_TRUE(ini.sectionNames().isEmpty());
    EXPECT_FALSE(QFile::exists(path("Nothing.ini")));
    // An IniFile never given a path reads every value as the default and refuses every write.
    IniFile unbound;
    EXPECT_EQ(unbound.ReadValue("a", "b", "x"), "x");
    EXPECT_FALSE(unbound.WriteValue("a", "b", "c"));
}

// A section added to an existing playlist goes after the last one, and its keys keep the order
// they were written in.
TEST_F(IniFileTest, AnAddedSectionIsMetLastWithItsNameUnchanged)
{
    put("Playlist/news.plt", "\r\n[08:00:00 PM]\r\nDuration=0:30:0\r\nEndTime=08:30:00 PM\r\nFileName=a\r\nPath=/m/a.avi\r\n"
                             "\r\n[08:30:00 PM]\r\nDuration=0:30:0\r\nEndTime=09:00:00 PM\r\nFileName=b\r\nPath=/m/b.avi");
    ini.setFilePath(path("Playlist/news.plt"));
    ini.Sections().Add("09:00:00 PM");
    ini.WriteValue("09:00:00 PM", "FileName", "news");
    ini.WriteValue("09:00:00 PM", "Duration", "0:30:0");
    ini.WriteValue("09:00:00 PM", "EndTime", "09:30:00 PM");
    EXPECT_EQ(walk(), QStringList({"08:00:00 PM", "08:30:00 PM", "09:00:00 PM"}));
    auto keys = ini.Sections().Item(3).Keys();
    ASSERT_EQ(keys.Count(), 3);
    EXPECT_EQ(keys.Item(1).Name(), "FileName");
    EXPECT_EQ(keys.Item(3).Name(), "EndTime");
    EXPECT_EQ(keys.Item(3).Value(), "09:30:00 PM");
    EXPECT_EQ(keys.Item(4).Name(), "");
    EXPECT_EQ(keys.Item(0).Name(), "");
    // the last entry of the old file had no line end: its Path is untouched
    EXPECT_EQ(ini.ReadValue("08:30:00 PM", "Path"), "/m/b.avi");
    // The section is found although its name is given with "pm" in lower case.
    EXPECT_EQ(ini.keyNames("09:00:00 pm"), QStringList({"FileName", "Duration", "EndTime"}));
}

// Add with a name that differs from an existing one only in letter case changes nothing, and the
// existing keys stay reachable.
TEST_F(IniFileTest, AddingATakenNameAddsNothing)
{
    ini.setFilePath(path("Page.ini"));
    ini.WriteValue("News", "URL", "http://a");
    ini.Sections().Add("news");
    EXPECT_EQ(walk(), QStringList({"News"}));
    EXPECT_EQ(ini.ReadValue("news", "URL"), "http://a");
}

TEST_F(IniFileTest, AddAndWriteOnAMissingFileCreateIt)
{
    ini.setFilePath(path("Schedule.ini"));
    ini.Sections().Add("12/31/2024-09:00:00 PM");
    // Add on its own is enough to create the missing file.
    EXPECT_TRUE(QFile::exists(path("Schedule.ini")));
    ini.WriteValue("12/31/2024-09:00:00 PM", "PlaylistName", "news.plt");
    // A file the store creates itself gets CRLF line ends and no blank line before its first
    // section.
    EXPECT_EQ(bytesOf(path("Schedule.ini")), "[12/31/2024-09:00:00 PM]\r\nPlaylistName=news.plt\r\n");
    IniFile again;
    again.setFilePath(path("Schedule.ini"));
    EXPECT_EQ(again.ReadValue("12/31/2024-09:00:00 pm", "PlaylistName"), "news.plt");
}

// The store must take the file's current content before it writes; otherwise the write would bring
// back the row for 01:00:00 AM and drop the new ones.
TEST_F(IniFileTest, AWriteAfterTheFileWasRewrittenBehindItsBackKeepsTheNewRows)
{
    const QString p = put("Playlist/a.plt", "[01:00:00 AM]\r\nPath=/old/one\r\n");
    ini.setFilePath(p);
    EXPECT_EQ(ini.ReadValue("01:00:00 AM", "Path"), "/old/one");
    overwrite(p, "\r\n[02:00:00 AM]\r\nPath=/new/two\r\n\r\n[03:00:00 AM]\r\nPath=/new/three\r\n");
    EXPECT_TRUE(ini.WriteValue("03:00:00 AM", "FileName", "three"));
    EXPECT_EQ(bytesOf(p), "\r\n[02:00:00 AM]\r\nPath=/new/two\r\n\r\n[03:00:00 AM]\r\nPath=/new/three\r\nFileName=three\r\n");
    EXPECT_EQ(ini.ReadValue("01:00:00 AM", "Path", "gone"), "gone");
}

TEST_F(IniFileTest, ARewriteOfTheSameSizeRightAfterAReadIsSeen)
{
    // Same inode, same size, most likely the same file time: only the content differs.
    const QString p = put("Playlist/b.plt", "[A]\r\nPath=/m/1111\r\n[B]\r\nPath=/m/2222\r\n");
    ini.setFilePath(p);
    for (int round = 0; round < 50; ++round) {
        // Both numbers keep four digits for every round (1000 to 1049 and 2000 to 2049), so each
        // rewrite has exactly the size of the one before and only the content tells them apart.
        const QByteArray a = QByteArray::number(1000 + round), b = QByteArray::number(2000 + round);
        overwrite(p, "[A]\r\nPath=/m/" + a + "\r\n[B]\r\nPath=/m/" + b + "\r\n");
        ASSERT_EQ(ini.ReadValue("A", "Path"), "/m/" + QString::fromLatin1(a)) << round;
        // The second rewrite only swaps the two sections, again at the same size; Item(1) must
        // then report B.
        overwrite(p, "[B]\r\nPath=/m/" + b + "\r\n[A]\r\nPath=/m/" + a + "\r\n");
        ASSERT_EQ(ini.Sections().Item(1).Name(), "B") << round;
    }
}

TEST_F(IniFileTest, RemovingASectionTakesItsKeysAndOnlyThose)
{
    const QString p = put("Page.ini", "[One]\nURL=1\nTop=5\n\n[Two]\nURL=2\n\n[one]\nURL=3\n[Three]\nURL=4\n");
    ini.setFilePath(p);
    // "ONE" removes both [One] and [one], ignoring case, along with their keys; [Two] and [Three]
    // keep their lines.
    ini.Sections().Remove("ONE");
    EXPECT_EQ(ini.ReadValue("One", "URL", "none"), "none");
    EXPECT_EQ(ini.ReadValue("One", "Top", "none"), "none");
    EXPECT_EQ(walk(), QStringList({"Two", "Three"}));
    EXPECT_EQ(bytesOf(p), "[Two]\nURL=2\n\n[Three]\nURL=4\n");
    // Removing a section that does not exist leaves the file's bytes as they were.
    ini.Sections().Remove("Missing"); // nothing to do
    EXPECT_EQ(bytesOf(p), "[Two]\nURL=2\n\n[Three]\nURL=4\n");
    // Key removal also ignores letter case; the section header and the blank line after it remain.
    ini.Sections().Item(1).Keys().Remove("url");
    EXPECT_EQ(ini.ReadValue("Two", "URL", "none"), "none");
    EXPECT_EQ(ini.Sections().Item(1).Keys().Count(), 0);
    EXPECT_EQ(bytesOf(p), "[Two]\n\n[Three]\nURL=4\n");
}

TEST_F(IniFileTest, NamesKeepBlanksColonsSlashesAndHyphens)
{
    ini.setFilePath(path("OnlineChannel/TV.stx"));
    // The folder is made after binding but before the first write, because a write into a missing
    // folder fails.
    QDir(fp.appPath()).mkpath("OnlineChannel");
    const QStringList sections = {"12/31/2024-09:00:00 PM", " padded ", "a]b", "Ünïcode ç", "x ; y"};
    // Section names with "]", ";", blanks at either end and non-ASCII letters must all read back
    // as written.
    for (const QString& s : sections) ini.WriteValue(s, "Channel One: News/24-7", s + "-value");
    EXPECT_EQ(walk(), sections);
    for (const QString& s : sections) EXPECT_EQ(ini.ReadValue(s, "channel one: news/24-7"), s + "-value") << s.toStdString();
    EXPECT_EQ(ini.Sections().Item(1).Keys().Item(1).Name(), "Channel One: News/24-7");
}

TEST_F(IniFileTest, ValuesRoundTripExactlyAndCannotBreakTheLayout)
{
    ini.setFilePath(path("Settings.ini"));
    // Values that would look like a section, a comment, a second "=", a byte-order mark or a NUL
    // must all come back unchanged.
    const QStringList values = {"", "  lead and trail  ", "a=b=c", "[NotASection]", ";not a comment", "ünï €", "\uFEFFmark",
                                QString(QChar(0)) + "nul"};
    for (int i = 0; i < values.size(); ++i) ini.WriteValue("S", QStringLiteral("K%1").arg(i), values[i]);
    for (int i = 0; i < values.size(); ++i) EXPECT_EQ(ini.ReadValue("S", QStringLiteral("K%1").arg(i)), values[i]) << i;
    // a line break would start a new line (a forged key or section): it is stored as a blank
    ini.WriteValue("S", "Text", "one\r\n[Evil]\nInjected=1\rend");
    EXPECT_EQ(ini.ReadValue("S", "Text"), "one [Evil] Injected=1 end");
    EXPECT_EQ(walk(), QStringList({"S"}));
}

// Only ";" starts a comment: a key may start with "#" and reads back as written, while "#" notes without "=" stay
// notes, untouched by writes.
TEST_F(IniFileTest, AKeyMayStartWithAHash)
{
    // The notes starting with "#" have no "=", so they are not keys and must survive the writes
    // byte for byte.
    const QString p = put("Settings.ini", "# a note\r\n[S]\r\n# another note\r\nA=1\r\n");
    ini.setFilePath(p);
    EXPECT_TRUE(ini.WriteValue("S", "#1 Hits", "x"));
    EXPECT_TRUE(ini.WriteValue("S", "#", "y"));
    EXPECT_EQ(ini.ReadValue("S", "#1 Hits"), "x");
    EXPECT_EQ(ini.ReadValue("S", "#"), "y");
    // Only the lines with "=" count as keys, in file order, whether or not they start with "#".
    EXPECT_EQ(ini.keyNames("S"), (QStringList{"A", "#1 Hits", "#"}));
    EXPECT_EQ(bytesOf(p), "# a note\r\n[S]\r\n# another note\r\nA=1\r\n#1 Hits=x\r\n#=y\r\n");
}

TEST_F(IniFileTest, NamesThatCannotReadBackAreRefused)
{
    const QString p = put("Settings.ini", "[S]\r\nA=1\r\n");
    ini.setFilePath(p);
    // Refused keys are empty or blank names, names holding "=" or a line break, and names starting
    // with "[" or ";": none of them could be read back as the same key.
    for (const QString key : {"", "  ", "a=b", "[x", ";x", "a\nb"}) {
        EXPECT_FALSE(ini.WriteValue("S", key, "v")) << key.toStdString();
    }
    // A section name with a line break is refused as well, both by Add and by WriteValue.
    ini.Sections().Add("two\nlines");
    EXPECT_FALSE(ini.WriteValue("a\r\nb", "K", "v"));
    // None of the refused calls may change the file.
    EXPECT_EQ(bytesOf(p), "[S]\r\nA=1\r\n");
}

TEST_F(IniFileTest, TheFirstOfTwoSectionsOrKeysOfOneNameCounts)
{
    const QString p = put("Settings.ini", "[S]\nK=first\nK=second\n[s]\nK=third\n");
    ini.setFilePath(p);
    // Of two keys with one name, the first counts; the second K and the [s] section stay untouched
    // by the write.
    EXPECT_EQ(ini.ReadValue("S", "K"), "first");
    ini.WriteValue("S", "K", "new");
    EXPECT_EQ(bytesOf(p), "[S]\nK=new\nK=second\n[s]\nK=third\n");
    // [S] and [s] still count as two sections, although lookups by name reach only the first.
    EXPECT_EQ(ini.Sections().Count(), 2);
    EXPECT_EQ(ini.Sections().Item(2).Keys().Item(1).Value(), "new"); // an item reaches its section by name
}

// Files as other programs and editors leave them, and damaged ones: the store reads what it can, writes one key
// and leaves every byte it did not have to change as it was.
TEST_F(IniFileTest, OddAndDamagedFilesAreReadAndKeptIntact)
{
    // A line of 1 MiB checks that lines of any length are carried through unchanged.
    const QByteArray bigLine(1024 * 1024, 'x');
    const struct {
        const char* what;
        QByteArray bytes;
        // nullptr means the value of K is not checked for that case.
        const char* wantK; // value of [S] K
    } cases[] = {
        {"crlf", "[S]\r\nK=1\r\n", "1"},
        {"lf", "[S]\nK=1\n", "1"},
        {"bom", "\xEF\xBB\xBF[S]\r\nK=1\r\n", "1"},
        {"bom only", "\xEF\xBB\xBF", ""},
        {"no final newline", "[S]\r\nK=1", "1"},
        {"header without newline", "; c\n[S]", ""},
        {"comments and junk", "; comment\n# other\n[S]\njunk line\n;K=comment\nK=1\n  = no name\n", "1"},
        {"blanks around", "  [S]  ; note\n  K  =1\n", "1"},
        {"keys before any section", "K=0\n[S]\nK=1\n", "1"},
        {"binary", withNul("\x00\x01\xff\xfe[S\x00]\n\x80\x81=\x82\n[S]\nK=\xff\xfe\n"), "\u00ff\u00fe"},
        {"latin-1", "[S]\nK=caf\xe9\n", "caf\u00e9"},
        {"utf-8", "[S]\nK=caf\xc3\xa9\n", "caf\u00e9"},
        {"long line", "[S]\nK=1\nJunk=" + bigLine + "\n", "1"},
        {"long line no newline", "[S]\nK=" + bigLine.left(1000) + "\n" + bigLine, nullptr},
        {"lone carriage returns", "[S]\rK=1\r", ""},
        {"unclosed header", "[S\nK=1\n[S]\nK=2\n", "2"},
        {"empty", "", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own file, so one case's write cannot affect the next.
        const QString p = put(QStringLiteral("case%1.ini").arg(n++), c.bytes);
        IniFile f;
        f.setFilePath(p);
        if (c.wantK) EXPECT_EQ(f.ReadValue("S", "K"), QString::fromUtf8(c.wantK));
        EXPECT_TRUE(f.WriteValue("Added", "New", "v"));
        const QByteArray after = bytesOf(p);
        // The new section must be appended after the old bytes, even for files that are binary,
        // have no final newline or hold only a byte-order mark.
        EXPECT_TRUE(after.startsWith(c.bytes)); // appended, nothing else touched
        EXPECT_EQ(f.ReadValue("added", "new"), "v");
        if (c.wantK) EXPECT_EQ(f.ReadValue("S", "K"), QString::fromUtf8(c.wantK));
        IniFile fresh;
        fresh.setFilePath(p);
        // A second IniFile reads from disk, so this confirms that the written file parses, not
        // just the first object's view.
        EXPECT_EQ(fresh.ReadValue("Added", "New"), "v");
    }
}

TEST_F(IniFileTest, NewLinesFollowTheLineEndsOfTheFile)
{
    const QString lf = put("lf.ini", "[S]\nK=1\n");
    ini.setFilePath(lf);
    ini.WriteValue("S", "L", "2");
    ini.WriteValue("T", "M", "3");
    // An LF file gets LF on new lines, and a new section is preceded by a blank line.
    EXPECT_EQ(bytesOf(lf), "[S]\nK=1\nL=2\n\n[T]\nM=3\n");
    const QString crlf = put("crlf.ini", "[S]\r\nK=1");
    ini.setFilePath(crlf);
    ini.WriteValue("S", "L", "2");
    // A CRLF file whose last line had no line end first gets one, so the new key starts on a line
    // of its own.
    EXPECT_EQ(bytesOf(crlf), "[S]\r\nK=1\r\nL=2\r\n");
}

TEST_F(IniFileTest, AnUnreadableFileReadsAsDefaultsAndIsNotWrittenOver)
{
    // a folder where the file should be
    QDir(fp.appPath()).mkpath("Settings.ini");
    ini.setFilePath(path("Settings.ini"));
    // A folder sitting at the file's path reads as defaults, and the write fails without touching
    // it.
    EXPECT_EQ(ini.ReadValue("S", "K", "d"), "d");
    EXPECT_FALSE(ini.WriteValue("S", "K", "v"));
    EXPECT_TRUE(QFileInfo(path("Settings.ini")).isDir());

    // a file without read permission (the superuser reads it anyway: then there is nothing to show)
    const QString p = put("secret.ini", "[S]\nK=1\n");
    // Mode 0200 lets the file be written but not read.
    ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0200), 0);
    // When the file can be read anyway, as it can for the superuser, the rest of the test has
    // nothing to check.
    if (::access(QFile::encodeName(p).constData(), R_OK) == 0) return;
    ini.setFilePath(p);
    EXPECT_EQ(ini.ReadValue("S", "K", "d"), "d");
    // A file whose content cannot be read is never written, since a write would lose the keys it
    // could not read.
    EXPECT_FALSE(ini.WriteValue("S", "K2", "v"));
    ::chmod(QFile::encodeName(p).constData(), 0600);
    EXPECT_EQ(bytesOf(p), "[S]\nK=1\n");
}

TEST_F(IniFileTest, AReadOnlyFileOrFolderIsLeftAsItWas)
{
    const QString p = put("ro.ini", "[S]\nK=1\n");
    ::chmod(QFile::encodeName(p).constData(), 0444);
    ini.setFilePath(p);
    EXPECT_FALSE(ini.WriteValue("S", "K", "2"));
    // A read-only file still reads normally after the refused write.
    EXPECT_EQ(ini.ReadValue("S", "K"), "1");
    EXPECT_EQ(bytesOf(p), "[S]\nK=1\n");

    QDir(fp.appPath()).mkpath("locked");
    const QString q = put("locked/a.ini", "[S]\nK=1\n");
    const QByteArray lockedDir = QFile::encodeName(path("locked"));
    ::chmod(lockedDir.constData(), 0555);
    ini.setFilePath(q);
    EXPECT_FALSE(ini.WriteValue("S", "K", "2"));
    ini.setFilePath(path("locked/new.ini"));
    ini.Sections().Add("X");
    // Add on a missing file in the locked folder fails quietly, and the following write fails too.
    EXPECT_FALSE(ini.WriteValue("X", "K", "2"));
    ::chmod(lockedDir.constData(), 0755);
    EXPECT_EQ(bytesOf(q), "[S]\nK=1\n");
    EXPECT_FALSE(QFile::exists(path("locked/new.ini")));
    // A failed write must leave no temporary file behind in the folder.
    EXPECT_EQ(QDir(path("locked")).entryList(QDir::Files | QDir::Hidden), QStringList({"a.ini"}));
}

TEST_F(IniFileTest, AWriteIntoAMissingFolderFailsAndCreatesNothing)
{
    ini.setFilePath(path("Ads/NoSuchAd/adinfo.ini"));
    EXPECT_FALSE(ini.WriteValue("Info", "Active", "1"));
    EXPECT_FALSE(QFileInfo::exists(path("Ads")));
}

TEST_F(IniFileTest, WritesReplaceTheFileWholeKeepingItsPermissionsAndLeaveNoTemporaryFiles)
{
    const QString p = put("perm.ini", "[S]\nK=1\n");
    ::chmod(QFile::encodeName(p).constData(), 0640);
    ini.setFilePath(p);
    struct stat before {};
    ::stat(QFile::encodeName(p).constData(), &before);
    ASSERT_TRUE(ini.WriteValue("S", "K", "2"));
    struct stat after {};
    ::stat(QFile::encodeName(p).constData(), &after);
    // The new file gets the old file's permission bits, here 0640, rather than the default ones.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // A different inode shows the file was replaced whole rather than rewritten in place.
    EXPECT_NE(after.st_ino, before.st_ino); // a new file renamed over the old one
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(IniFileTest, AWriteThroughALinkChangesTheLinkedFile)
{
    const QString target = put("real.ini", "[S]\nK=1\n");
    const QString link = path("link.ini");
    ASSERT_TRUE(QFile::link(target, link));
    ini.setFilePath(link);
    EXPECT_TRUE(ini.WriteValue("S", "K", "2"));
    // The link stays a link and the write lands in the file it points to.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(target), "[S]\nK=2\n");
}

TEST_F(IniFileTest, RebindingTurnsToTheOtherFile)
{
    put("a.ini", "[S]\nK=a\n");
    put("b.ini", "[S]\nK=b\n");
    ini.setFilePath(path("a.ini"));
    EXPECT_EQ(ini.ReadValue("S", "K"), "a");
    ini.setFilePath(path("b.ini"));
    // filePath reports the file the store is bound to now.
    EXPECT_EQ(ini.filePath(), path("b.ini"));
    EXPECT_EQ(ini.ReadValue("S", "K"), "b");
    QFile::remove(path("b.ini"));
    // Once the file is gone, reads fall back to the default instead of returning what was read
    // before.
    EXPECT_EQ(ini.ReadValue("S", "K", "gone"), "gone");
}

TEST_F(IniFileTest, WholeFileViewsFollowTheDisk)
{
    const QString p = put("list.plt", "[A]\nx=1\ny=2\n[B]\n[C]\nz=3\n");
    ini.setFilePath(p);
    EXPECT_EQ(ini.sectionNames(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(ini.keyNames("a"), QStringList({"x", "y"}));
    EXPECT_TRUE(ini.keyNames("B").isEmpty());
    EXPECT_TRUE(ini.keyNames("none").isEmpty());
    // Each row holds the section name, then the values of the requested keys in request order; "X"
    // matches x ignoring case, and a missing key gives an empty string.
    const QList<QStringList> table = ini.sectionTable({"y", "X", "z"});
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table[0], QStringList({"A", "2", "1", ""}));
    EXPECT_EQ(table[1], QStringList({"B", "", "", ""}));
    EXPECT_EQ(table[2], QStringList({"C", "", "", "3"}));
    IniFile other;
    other.setFilePath(p);
    // A removal made through a second IniFile must show up in the first one's next read.
    other.Sections().Remove("B");
    EXPECT_EQ(ini.sectionNames(), QStringList({"A", "C"}));
    // With no keys requested, the table still has one row per section.
    EXPECT_EQ(ini.sectionTable({}).size(), 2);
}

} // namespace

namespace {
// A file the station may not write loses the change; that is said once on standard error, not at every write.
TEST_F(IniFileTest, AFileThatCannotBeWrittenIsSaidOnceOnStandardError)
{
    const QString p = put("Settings.ini", "[Playlist]\nLastPosition=1\n");
    ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0444), 0);
    ini.setFilePath(p);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ini.WriteValue("Playlist", "LastPosition", "2"));
    EXPECT_FALSE(ini.WriteValue("Playlist", "LastPosition", "3"));
    EXPECT_FALSE(ini.WriteValue("Playlist", "LastPlaySchdule", "4"));
    const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());
    ::chmod(QFile::encodeName(p).constData(), 0644);
    // Exactly one line must be said, naming the file and saying "not saved".
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(p)) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("not saved"))) << said.toStdString();
    // The file keeps its old value after all three refused writes.
    EXPECT_EQ(ini.ReadValue("Playlist", "LastPosition"), "1");
}
} // namespace
