// Playlist files as the program writes and reads them, and the editor that changes them.
#include "test_station.h"
#include "core/store/store.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace station;
using namespace station::playlist;
using namespace station::playlist::testing;

namespace {

// Builds n rows p1…pn, each half an hour long, starting on the hour in the afternoon, e.g. i = 3
// gives start "03:00:00 PM", end "03:30:00 PM" and path "/media/p3.avi"; every caller here asks
// for 5.
Rows numbered(int n)
{
    Rows rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QString("0%1:00:00 PM").arg(i), "0:30:0", QString("0%1:30:00 PM").arg(i), QString("p%1").arg(i),
                        QString("/media/p%1.avi").arg(i)});
    return rows;
}

// Collects the fileName of each row in list order, so a case can state the expected order as names
// such as "p2", "p1", ….
QStringList starts(const EntryList& l)
{
    QStringList out;
    for (const auto& r : l.rows()) out << r.fileName;
    return out;
}

} // namespace

// Each entry is written as a section named by its start time, with keys in the order Duration,
// EndTime, FileName, Path, all lines ending in CRLF.
TEST(PlaylistFile, LayoutByteForByte)
{
    Rows rows = {{"09:00:00 PM", "0:30:0", "09:30:00 PM", "news", "/programmes/news.avi"},
                 {"09:30:01 PM", "1:2:5", "10:32:06 PM", "film", "/programmes/film.mkv"}};
    // A blank CRLF line comes before every section, the first included, so the text opens with an
    // empty line and has no trailing blank line.
    EXPECT_EQ(playlistText(rows),
              QByteArray("\r\n[09:00:00 PM]\r\nDuration=0:30:0\r\nEndTime=09:30:00 PM\r\nFileName=news\r\n"
                         "Path=/programmes/news.avi\r\n\r\n[09:30:01 PM]\r\nDuration=1:2:5\r\nEndTime=10:32:06 PM\r\n"
                         "FileName=film\r\nPath=/programmes/film.mkv\r\n"));
    // No rows give no bytes at all, not even the leading blank line.
    EXPECT_EQ(playlistText({}), QByteArray());
}

TEST(PlaylistFile, WrittenFileReadsBackIdentical)
{
    station::testing::FakePlatform fp;
    QDir().mkpath(fp.path("Playlist"));
    Rows rows = numbered(5);
    // The value carries non-ASCII letters and its own " = ", so a read-back that cut the value at
    // that sign or lost the encoding would not compare equal.
    rows[2].path = QString::fromUtf8("/media/Ünïcode name = with equals.avi");
    // An empty FileName must come back as an empty key, not as a missing row.
    rows[3].fileName = "";
    ASSERT_TRUE(SavePlaylist(rows, "a.plt"));
    // Reading goes through the playlist opened here, so OpenPlaylist has to come before
    // IniPlaylist.
    OpenPlaylist("a.plt");
    EXPECT_EQ(readPlaylist(IniPlaylist()), rows);
    // Saving no rows leaves the file in place with zero bytes, as playlistText({}) gives, and it
    // reads back as no rows.
    ASSERT_TRUE(SavePlaylist({}, "a.plt"));
    EXPECT_EQ(QFileInfo(fp.path("Playlist/a.plt")).size(), 0);
    EXPECT_TRUE(readPlaylist(IniPlaylist()).empty());
    // An empty name, and a name that leads out of the Playlist folder, are both refused, and
    // nothing is written beside that folder.
    EXPECT_FALSE(SavePlaylist(rows, ""));
    EXPECT_FALSE(SavePlaylist(rows, "../escape.plt"));
    EXPECT_FALSE(QFile::exists(fp.path("escape.plt")));
}

TEST(PlaylistFile, TimeTexts)
{
    // Durations are hours:minutes:seconds without padding: 3725 s is 1 h 2 min 5 s, so "1:2:5".
    EXPECT_EQ(SecondsToTime(3725), "1:2:5");
    EXPECT_EQ(SecondsToTime(59), "0:0:59");
    // Clock times are padded 12-hour texts: 21:00:00 plus 3725 s is 22:02:05, "10:02:05 PM"; one
    // second past "11:59:59 PM" wraps to "12:00:00 AM", and unreadable text gives "".
    EXPECT_EQ(AddSecondsToTime(QTime(21, 0, 0), 3725), "10:02:05 PM");
    EXPECT_EQ(AddSecondsToTime(QString("11:59:59 PM"), 1), "12:00:00 AM");
    EXPECT_EQ(AddSecondsToTime(QString("not a time"), 1), "");
}

TEST(EntryMoves, SelectedRowsWalkAsTheButtonsSay)
{
    using M = EntryList::Move;
    struct Case {
        const char* name;
        M how;
        std::vector<int> selected;
        QStringList expected;
    } cases[] = {
        {"up moves each by one and keeps their order", M::Up, {2, 4}, {"p2", "p1", "p4", "p3", "p5"}},
        {"down moves each by one and keeps their order", M::Down, {2, 4}, {"p1", "p3", "p2", "p5", "p4"}},
        {"top reverses them", M::Top, {2, 4}, {"p4", "p2", "p1", "p3", "p5"}},
        {"bottom reverses them", M::Bottom, {2, 4}, {"p1", "p3", "p5", "p4", "p2"}},
        {"up: a row already first stays", M::Up, {1, 3}, {"p1", "p3", "p2", "p4", "p5"}},
        {"down: a row already last stays", M::Down, {3, 5}, {"p1", "p2", "p4", "p3", "p5"}},
        {"top: a block at the top stays", M::Top, {1, 2, 4}, {"p4", "p1", "p2", "p3", "p5"}},
        {"nothing selected moves nothing", M::Bottom, {}, {"p1", "p2", "p3", "p4", "p5"}},
    };
    for (const Case& c : cases) {
        EntryList l;
        l.setRows(numbered(5));
        // Selections use 1-based row numbers; the second argument is the current row, the first
        // selected one, or 0 when none is selected.
        l.setSelection(c.selected, c.selected.empty() ? 0 : c.selected.front());
        l.move(c.how);
        EXPECT_EQ(starts(l), c.expected) << c.name;
        std::vector<int> stillSelected;
        // mid(1) turns "p4" back into 4, so the check compares which rows are selected, wherever
        // the move put them; sorting makes it ignore the new order.
        for (int n : l.selectedNumbers()) stillSelected.push_back(l.row(n)->fileName.mid(1).toInt());
        std::vector<int> want = c.selected;
        std::sort(stillSelected.begin(), stillSelected.end());
        EXPECT_EQ(stillSelected, want) << c.name << ": the moved rows stay selected";
        // Looking a row up by its start time must give its new position, so a move that left the
        // start-time lookup stale would fail here.
        for (int i = 1; i <= l.count(); ++i) EXPECT_EQ(l.find(l.row(i)->start), i) << c.name;
    }
}

// Each test starts with day.plt (9, 10 and 11 PM) loaded as the last playlist, and with FolderPath
// on the Media folder, whose six files fill the editor's file list.
struct EditorTest : ::testing::Test {
    void SetUp() override
    {
        st.file("Media/news.avi");
        st.file("Media/film.avi");
        st.playlist("day.plt", {{"09:00:00 PM", st.file("Media/a.avi")}, {"10:00:00 PM", st.file("Media/b.avi")},
                                {"11:00:00 PM", st.file("Media/c.avi")}});
        st.playlist("other.plt", {{"01:00:00 AM", st.file("Media/o.avi")}});
        st.settings(QString("[Playlist]\r\nFolderPath=%1\r\nLastPlaylist=day.plt\r\n").arg(st.fp.path("Media")));
        st.load();
    }
    PlaylistEditor& ed() { return st.m->editor; }
    QString dayFile() { return st.fp.readFile("Playlist/day.plt"); }
    // The duration has to be known to the preview before the file is selected, because selecting
    // it opens the file and fills the duration and end time; a name not in the list selects
    // nothing.
    void chooseFile(const QString& name, double seconds)
    {
        st.preview().setDurationOf(st.fp.path("Media/" + name), seconds);
        for (int i = 0; i < st.fileList.listCount(); ++i)
            if (st.fileList.list(i) == name) st.fileList.setListIndex(i);
    }
    Station st;
};

TEST_F(EditorTest, ChoosingAFileShowsItsDurationOnceThePreviewKnowsIt)
{
    // TP is the start of the entry being written: 21:00:00 plus 3725 s gives the end time
    // "10:02:05 PM".
    ed().TP = QTime(21, 0, 0);
    st.preview().setDurationOf(st.fp.path("Media/news.avi"), 3725);
    // The preview player learns the duration only after opening the file.
    ASSERT_EQ(st.fileList.list(4), "news.avi");
    st.fileList.setListIndex(4);
    EXPECT_EQ(st.preview().url(), st.fp.path("Media/news.avi"));
    EXPECT_EQ(ed().txtFileName, "news");
    EXPECT_EQ(ed().txtDuration, "1:2:5");
    EXPECT_EQ(ed().txtEndTime, "10:02:05 PM");
    // Choosing a file opens it only in the preview; nothing is handed to the output.
    EXPECT_TRUE(st.played.isEmpty());
    // The Add button is checked only after 100 ms of the test clock have passed.
    st.advanceMs(100);
    EXPECT_TRUE(ed().btnAddEnabled);
}

TEST_F(EditorTest, AddWritesTheEntryAndProposesTheNextStart)
{
    // 23:00:01 plus 3599 s lands on midnight, so the end time is "12:00:00 AM" and the next start
    // proposed is one second later, 00:00:01.
    ed().TP = QTime(23, 0, 1);
    chooseFile("news.avi", 3599);
    st.advanceMs(100);
    ed().btnAdd_Click();
    EXPECT_EQ(st.ctx().listPlay.count(), 4);
    const PlaylistEntry* e = st.ctx().listPlay.row(4);
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, (PlaylistEntry{"11:00:01 PM", "0:59:59", "12:00:00 AM", "news", st.fp.path("Media/news.avi")}));
    EXPECT_EQ(ed().TP, QTime(0, 0, 1));
    EXPECT_TRUE(st.fp.fakeDialogs.asked.empty());
}

TEST_F(EditorTest, AddAtATakenStartTimeChangesNothing)
{
    const QString before = dayFile();
    // 22:00:00 is the start of row 2, so the add is refused, row 2 becomes the current row and
    // day.plt keeps its bytes.
    ed().TP = QTime(22, 0, 0);
    chooseFile("news.avi", 60);
    ed().btnAdd_Click();
    EXPECT_EQ(st.fp.fakeDialogs.messages(),
              QStringList{"10:00:00 PM already allocated as Play Time, please chose a different time"});
    EXPECT_EQ(st.fp.fakeDialogs.asked.back().title, "Playlist");
    EXPECT_EQ(st.ctx().listPlay.current(), 2);
    EXPECT_EQ(dayFile(), before);
}

TEST_F(EditorTest, MovesWriteTheLoadedPlaylist)
{
    // Taking row 3 (11 PM) to the top must be written to day.plt at once, in the same order as the
    // list shows.
    st.ctx().listPlay.setSelection({3}, 3);
    ed().move(EntryList::Move::Top);
    OpenPlaylist("day.plt");
    Rows back = readPlaylist(IniPlaylist());
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].start, "11:00:00 PM");
    EXPECT_EQ(back, st.ctx().listPlay.rows());
    // Another playlist chosen in the playlist file list (the day schedule switched the list since) is left alone.
    const QString other = st.fp.readFile("Playlist/other.plt");
    // Choosing other.plt in the playlist file list loads it; after day.plt is shown again, a move
    // must write day.plt and leave other.plt as it was.
    st.filePlaylist.setListIndex(1);           // other.plt, loaded by the click
    st.m->editor.loadPlaylist("day.plt");      // the list shows day.plt again
    ed().move(EntryList::Move::Bottom);
    EXPECT_EQ(st.fp.readFile("Playlist/other.plt"), other);
}

TEST_F(EditorTest, MoveWithNothingSelectedRewritesTheFileFromTheList)
{
    // The file is given LF line ends; a move with nothing selected still rewrites it from the
    // list, restoring the CRLF layout that playlistText gives.
    st.fp.writeFile("Playlist/day.plt", st.fp.readFile("Playlist/day.plt").replace("\r\n", "\n").toUtf8());
    ed().move(EntryList::Move::Up);
    EXPECT_EQ(QByteArray(st.fp.readFile("Playlist/day.plt").toUtf8()), playlistText(st.ctx().listPlay.rows()));
}

TEST_F(EditorTest, RemoveAsksThenDropsTheEntry)
{
    st.ctx().listPlay.selectOnly(2);
    // The first answer, No, keeps all three rows; the second click has no scripted answer and
    // counts as Yes, so row 3 (11 PM) moves up to row 2.
    st.fp.fakeDialogs.answers = {MsgAnswer::No};
    ed().cmdRemove_Click();
    EXPECT_EQ(st.ctx().listPlay.count(), 3);
    ed().cmdRemove_Click();      // no scripted answer: Yes
    EXPECT_EQ(st.fp.fakeDialogs.messages(), QStringList(2, "Are You Sure you wnat to Delete this pgogram from playlist?"));
    EXPECT_EQ(st.fp.fakeDialogs.asked.back().title, "DELETE");
    ASSERT_EQ(st.ctx().listPlay.count(), 2);
    EXPECT_EQ(st.ctx().listPlay.row(2)->start, "11:00:00 PM");
    EXPECT_EQ(st.ctx().playlistCaption, "Playlist- day");
    // With no row selected nothing is asked and nothing changes.
    ed().cmdRemove_Click();
    // After the removal no row is selected, so the third click asks nothing and the count of
    // questions stays at two.
    EXPECT_EQ(st.fp.fakeDialogs.asked.size(), 2u);
}

TEST_F(EditorTest, CreatingPlaylists)
{
    struct Case {
        const char* name;
        QString typed;
        QStringList messages;
        bool created;
    } cases[] = {
        {"nothing typed", "", {}, false},
        {"a taken name", "day", {"There is already a playlist with the same name. Please choose a different playlist name."}, false},
        {"a name that is no file name", "../outside", {}, false},
        {"a new name", "evening", {}, true},
    };
    for (const Case& c : cases) {
        st.fp.fakeDialogs.asked.clear();
        // The typed name is the answer to the name prompt; an empty name or one leading outside is
        // refused without a message, a taken name gets one, and a new name gets ".plt" added.
        st.fp.fakeDialogs.texts = {c.typed};
        ed().btnCreateList_Click();
        EXPECT_EQ(st.fp.fakeDialogs.asked.front().text, "Pleasr enter Playlist name") << c.name;
        EXPECT_EQ(st.fp.fakeDialogs.asked.front().title, "Playlist") << c.name;
        EXPECT_EQ(st.fp.fakeDialogs.messages(), c.messages) << c.name;
        if (c.created) {
            EXPECT_TRUE(QFile::exists(st.fp.path("Playlist/" + c.typed + ".plt"))) << c.name;
        }
    }
    EXPECT_FALSE(QFile::exists(st.fp.path("outside.plt")));
    // The playlist list is filled again in name order with the new file, while the loaded playlist
    // stays day.plt.
    EXPECT_EQ(ed().cmbPlaylistItems, (QStringList{"day.plt", "evening.plt", "other.plt"}));
    EXPECT_EQ(st.ctx().loadedPlaylist, "day.plt");   // the new one is neither chosen nor loaded
}

TEST_F(EditorTest, DeletingTheLoadedPlaylistKeepsItsEntriesPlaying)
{
    st.filePlaylist.setListIndex(0);                // day.plt
    st.fp.fakeDialogs.answers = {MsgAnswer::Yes};
    // The file and its list item go, but the rows already in the list stay and still play, and a
    // later move must not write the file again.
    ed().btnDeletePlaylist_Click();
    EXPECT_EQ(st.fp.fakeDialogs.messages(), QStringList{"Are You Sure you wnat to Delete this playlist?"});
    EXPECT_FALSE(QFile::exists(st.fp.path("Playlist/day.plt")));
    EXPECT_EQ(ed().cmbPlaylistItems, QStringList{"other.plt"});
    EXPECT_EQ(st.ctx().listPlay.count(), 3);
    st.m->PlayNext();
    EXPECT_EQ(st.played, QStringList{st.fp.path("Media/a.avi")});
    // A later move does not bring the deleted file back.
    st.ctx().listPlay.setSelection({2}, 2);
    ed().move(EntryList::Move::Up);
    EXPECT_FALSE(QFile::exists(st.fp.path("Playlist/day.plt")));
    // Nothing chosen: nothing asked, nothing deleted.
    ed().btnDeletePlaylist_Click();
    // With nothing chosen in the list, deleting asks no question, so the count stays at one.
    EXPECT_EQ(st.fp.fakeDialogs.asked.size(), 1u);
}

TEST_F(EditorTest, LoadingAndChoosingThePlaylistForTheNextStart)
{
    EXPECT_EQ(st.ctx().playlistCaption, "Playlist- day");
    // Choosing in the playlist file list only loads a playlist and changes the caption;
    // ThemedButton1 is what stores it as LastPlaylist.
    ed().ThemedButton1_Click();                 // nothing chosen: the stored playlist stays
    EXPECT_EQ(st.setting("LastPlaylist"), "day.plt");
    st.filePlaylist.setListIndex(1);
    EXPECT_EQ(st.ctx().playlistCaption, "Playlist- other");
    ASSERT_EQ(st.ctx().listPlay.count(), 1);
    EXPECT_EQ(st.setting("LastPlaylist"), "day.plt");
    ed().ThemedButton1_Click();
    EXPECT_EQ(st.setting("LastPlaylist"), "other.plt");
}

TEST_F(EditorTest, BrowseStoresTheChosenFolder)
{
    st.file("Other/x.avi");
    // The scripted answer is the folder chosen; it is stored as FolderPath, shown in txtPath and
    // lists its one file, and a second browse with no answer left counts as cancelled.
    st.fp.fakeDialogs.texts = {st.fp.path("Other")};
    ed().btnBrows_Click();
    EXPECT_EQ(st.fp.fakeDialogs.asked.back().title, "Select A Video or Audio Directory");
    EXPECT_EQ(st.setting("FolderPath"), st.fp.path("Other"));
    EXPECT_EQ(ed().txtPath, st.fp.path("Other"));
    EXPECT_EQ(st.fileList.listCount(), 1);
    ed().btnBrows_Click();                      // cancelled: nothing changes
    EXPECT_EQ(st.setting("FolderPath"), st.fp.path("Other"));
}

TEST_F(EditorTest, ChangingThePlayTimeNeverTouchesTheOutput)
{
    // With FolderPlay on, choosing a file in the list plays it on the output; moving the play time
    // afterwards must only set TP.
    st.m->setOption(Option::FolderPlay, true);
    st.fileList.setListIndex(0);                // plays on the output
    ASSERT_EQ(st.played.size(), 1);
    ed().TP_Change(QTime(8, 0, 0));
    EXPECT_EQ(st.played.size(), 1);
    EXPECT_EQ(ed().TP, QTime(8, 0, 0));
}

TEST_F(EditorTest, AddWithoutAChosenFileWritesNothing)
{
    const QString before = dayFile();
    ed().TP = QTime(6, 0, 0);
    // With no file chosen, Add writes nothing and the list keeps its three rows.
    ed().btnAdd_Click();
    EXPECT_EQ(dayFile(), before);
    EXPECT_EQ(st.ctx().listPlay.count(), 3);
}
