/*
 * Checks the file list box and the two wildcard helpers it is tested beside. wildcardMatch
 * compares one pattern with a name without regard to case, and patternListMatch splits a semicolon
 * list and accepts a name that any member matches. FileListBox lists the matching files of a path,
 * sorted by name without case. The folder is filled with mixed-case names, a hidden file and a
 * folder whose name matches, so each test can see what the box leaves out. SetPattern and SetPath
 * fill the list, Refresh rereads the folder, and SetListIndex, a mouse click or an arrow key raise
 * Click.
 */
#include "platform/qt/controls_filelist.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace station;

// Brackets are literal, so "[ab].txt" matches only itself, and "*" may match nothing, so "*.plt"
// accepts ".plt".
TEST(Wildcard, PatternsMatchWithoutRegardToCase)
{
    struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.avi", "news.avi", true},        {"*.avi", "NEWS.AVI", true},     {"*.AVI", "news.avi", true},
        {"*.avi", "news.avi.part", false},  {"*.avi", "newsavi", false},     {"*.*", "README", true},
        {"*", "x.y.z", true},               {"n?ws.*", "news.mp4", true},    {"n?ws.*", "nws.mp4", false},
        {"a*b*c", "aXXbYYc", true},         {"a*b*c", "aXXbYY", false},      {"[ab].txt", "[ab].txt", true},
        {"[ab].txt", "a.txt", false},       {"*.plt", ".plt", true},         {"news", "news", true},
    };
    for (const auto& c : cases) EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// Blanks around a member are dropped. A list that is empty, or has only empty members, matches
// anything, but an empty member beside a real one does not, so "*.avi;" still refuses "a.mkv".
TEST(Wildcard, PatternListsAreSeparatedBySemicolons)
{
    EXPECT_TRUE(patternListMatch("*.avi;*.mp4", "a.mp4"));
    EXPECT_TRUE(patternListMatch("*.avi; *.MP4 ", "a.mp4"));
    EXPECT_FALSE(patternListMatch("*.avi;*.mp4", "a.mkv"));
    EXPECT_TRUE(patternListMatch("", "anything"));
    EXPECT_TRUE(patternListMatch(";;", "anything"));
    EXPECT_FALSE(patternListMatch("*.avi;", "a.mkv"));
}

namespace {

struct FileListFixture : ::testing::Test {
    QTemporaryDir dir;
    FileListBox box;
    int clicks = 0;

    void SetUp() override
    {
        // ".hidden.avi" and "folder.avi" both match "*.avi" by name, so the listings below show
        // that the box leaves out hidden files and folders of its own accord.
        for (const char* n : {"b.avi", "A.mp4", "c.AVI", "notes.txt", ".hidden.avi"}) touch(n);
        QDir(dir.path()).mkdir("folder.avi");
        box.Click = [this] { ++clicks; };
    }
    void touch(const QString& name)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < box.ListCount(); ++i) out << box.List(i);
        return out;
    }
};

} // namespace

TEST_F(FileListFixture, ListsMatchingFilesSortedByNameWithoutCase)
{
    box.SetPattern("*.avi;*.mp4");
    box.SetPath(dir.path() + "/");
    EXPECT_EQ(box.Path(), dir.path());
    EXPECT_EQ(names(), (QStringList{"A.mp4", "b.avi", "c.AVI"}));   // no folder, no hidden file
    box.SetPattern("*.*");
    EXPECT_EQ(names(), (QStringList{"A.mp4", "b.avi", "c.AVI", "notes.txt"}));
    // Filling the list selects nothing and raises no Click, and List past the count gives an empty
    // string.
    EXPECT_EQ(box.ListIndex(), -1);
    EXPECT_EQ(box.FileName(), "");
    EXPECT_EQ(box.List(7), "");
    EXPECT_EQ(clicks, 0);
}

TEST_F(FileListFixture, MissingOrEmptyPathListsNothing)
{
    box.SetPath(dir.path());
    ASSERT_GT(box.ListCount(), 0);
    box.SetPath(dir.path() + "/no such folder");
    EXPECT_EQ(box.ListCount(), 0);
    box.SetPath("");
    EXPECT_EQ(box.ListCount(), 0);
    EXPECT_FALSE(box.SetListIndex(0));
}

// SetListIndex raises Click even when the index does not change. An index out of range other than
// -1 is refused and leaves the selection as it was, while -1 clears it without a Click.
TEST_F(FileListFixture, SettingListIndexFromCodeRaisesClickEveryTime)
{
    box.SetPath(dir.path());
    QStringList seen;
    box.Click = [&] { seen << box.FileName(); };
    EXPECT_TRUE(box.SetListIndex(1));
    EXPECT_TRUE(box.SetListIndex(1));   // the same file again: a folder of one file plays it again
    EXPECT_EQ(seen, (QStringList{"b.avi", "b.avi"}));
    EXPECT_TRUE(box.Selected(1));
    EXPECT_FALSE(box.Selected(0));
    EXPECT_FALSE(box.SetListIndex(box.ListCount()));
    EXPECT_FALSE(box.SetListIndex(-2));
    EXPECT_EQ(box.ListIndex(), 1);
    EXPECT_TRUE(box.SetListIndex(-1));
    EXPECT_EQ(box.ListIndex(), -1);
    EXPECT_EQ(seen.size(), 2);
}

TEST_F(FileListFixture, OperatorClickAndKeysRaiseClick)
{
    box.SetPath(dir.path());
    box.resize(200, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // With the default listing, item 2 is c.AVI, so the click selects index 2 and Up then moves to
    // b.avi.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.visualItemRect(box.item(2)).center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box.ListIndex(), 2);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(box.FileName(), "b.avi");
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(100, 190));   // below the last row
    EXPECT_EQ(clicks, 2);
}

// After a0.avi appears, the count stays at 2 until Refresh rereads the folder. Refresh then finds
// the selected name at its new index 2, and once that file is gone it drops the selection to -1,
// raising no Click either time.
TEST_F(FileListFixture, RefreshSeesNewFilesAndKeepsTheSelectedOne)
{
    box.SetPattern("*.avi");
    box.SetPath(dir.path());
    box.SetListIndex(1);   // c.AVI
    touch("a0.avi");
    EXPECT_EQ(box.ListCount(), 2);
    box.Refresh();
    EXPECT_EQ(box.ListCount(), 3);
    EXPECT_EQ(box.FileName(), "c.AVI");
    EXPECT_EQ(box.ListIndex(), 2);
    QFile::remove(dir.filePath("c.AVI"));
    box.Refresh();
    EXPECT_EQ(box.ListIndex(), -1);
    EXPECT_EQ(clicks, 1);   // only the selection from code clicked
}
