// The play engine: next-item choice in folder and playlist play, clicks, resume and the position timers.
#include "test_station.h"
#include "core/store/store.h"
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace station;
using namespace station::playlist;
using namespace station::playlist::testing;

namespace {

// Builds a folder-play settings text. FolderPath names the folder, PlayLocation=1 chooses folder
// play (an empty value leaves it off), and extra appends further keys. Each line ends in CRLF.
QString folderPlaySettings(const QString& folder, const QString& extra = {})
{
    return QStringLiteral("[Playlist]\r\nFolderPath=") + folder + QStringLiteral("\r\nPlayLocation=1\r\n") + extra;
}

// Keeps only the part of each played path after its last slash, so expectations can name files
// only.
QStringList names(const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths) out << p.section(QLatin1Char('/'), -1);
    return out;
}

} // namespace

// In folder play the first PlayNext plays the second file in name order without case (A, b, c), so
// b comes first and the fourth step wraps round to b. A single file repeats, and an empty folder
// plays nothing.
TEST(FolderPlay, OrderAndWrap)
{
    struct Case {
        const char* name;
        QStringList files;
        int steps;
        QStringList expected;
    } cases[] = {
        {"starts at the second file and wraps", {"b.avi", "A.avi", "c.avi"}, 4, {"b.avi", "c.avi", "A.avi", "b.avi"}},
        {"a folder of one file plays it again", {"only.avi"}, 3, {"only.avi", "only.avi", "only.avi"}},
        {"an empty folder plays nothing", {}, 2, {}},
    };
    for (const Case& c : cases) {
        Station st;
        QDir().mkpath(st.fp.path("Media"));
        for (const QString& f : c.files) st.file("Media/" + f);
        st.settings(folderPlaySettings(st.fp.path("Media")));
        st.load();
        for (int i = 0; i < c.steps; ++i) st.m->PlayNext();
        EXPECT_EQ(names(st.played), c.expected) << c.name;
    }
}

// The folder is reread at every step: c.avi, created after b played, plays next, and
// LastPlayFolder stores its index 2 in the sorted list.
TEST(FolderPlay, SeesFilesAddedSinceTheLastStep)
{
    Station st;
    st.file("Media/a.avi");
    st.file("Media/b.avi");
    st.settings(folderPlaySettings(st.fp.path("Media")));
    st.load();
    st.m->PlayNext();             // b
    st.file("Media/c.avi");
    st.m->PlayNext();             // c, listed since
    EXPECT_EQ(names(st.played), (QStringList{"b.avi", "c.avi"}));
    EXPECT_EQ(st.setting("LastPlayFolder"), "2");
}

// With ClickTOPlay=1, the Preview option, PlayNext loads b into the preview player and nothing
// into the output. FolderIndex and LastPlayFolder still advance to 1.
TEST(FolderPlay, PreviewPlaysOnlyInThePreviewPlayer)
{
    Station st;
    st.file("Media/a.avi");
    st.file("Media/b.avi");
    st.settings(folderPlaySettings(st.fp.path("Media"), "ClickTOPlay=1\r\n"));
    st.load();
    st.m->PlayNext();
    EXPECT_TRUE(st.played.isEmpty());
    EXPECT_EQ(st.preview().url(), st.fp.path("Media/b.avi"));
    EXPECT_EQ(st.engine().FolderIndex, 1);
    EXPECT_EQ(st.setting("LastPlayFolder"), "1");
}

// st.randoms supplies the draws 3, 1 and 1, and each draw is recorded as the range (1, 3) over the
// three files. So 3 picks c and 1 picks a, and FolderIndex stays at 0 throughout random play.
TEST(FolderPlay, RandomDrawsOverTheWholeFolderAndKeepsFolderIndex)
{
    Station st;
    for (auto f : {"a.avi", "b.avi", "c.avi"}) st.file(QString("Media/") + f);
    st.settings(folderPlaySettings(st.fp.path("Media"), "RendomPlay=1\r\n"));
    st.load();
    st.randoms = {3, 1, 1};
    for (int i = 0; i < 3; ++i) st.m->PlayNext();
    EXPECT_EQ(names(st.played), (QStringList{"c.avi", "a.avi", "a.avi"}));
    for (auto [first, count] : st.draws) EXPECT_EQ(std::make_pair(first, count), std::make_pair(1, 3));
    EXPECT_EQ(st.engine().FolderIndex, 0);
}

// Entries whose files are marked absent keep their paths in the playlist but the files are never
// created. Two steps over three missing files play nothing and leave PlayIndex at 3. An empty
// playlist leaves it at 1.
TEST(PlaylistPlay, OrderWrapAndSkipOfMissingFiles)
{
    struct Case {
        const char* name;
        std::vector<bool> exists;   // entry files present
        int steps;
        QStringList expected;       // file names played
        int playIndex;
    } cases[] = {
        {"in order, then entry 1 again", {true, true, true}, 4, {"e1", "e2", "e3", "e1"}, 1},
        {"a missing entry is passed over", {true, false, true}, 3, {"e1", "e3", "e1"}, 1},
        {"missing at the end wraps to the first", {true, true, false}, 3, {"e1", "e2", "e1"}, 1},
        {"a round without any file plays nothing", {false, false, false}, 2, {}, 3},
        {"no entries play nothing", {}, 1, {}, 1},
    };
    for (const Case& c : cases) {
        Station st;
        std::vector<std::pair<QString, QString>> entries;
        for (size_t i = 0; i < c.exists.size(); ++i) {
            const QString sub = QString("Media/e%1").arg(i + 1);
            const QString path = c.exists[i] ? st.file(sub) : st.fp.path(sub);
            entries.emplace_back(QString("0%1:00:00 AM").arg(i + 1), path);
        }
        st.playlist("day.plt", entries);
        st.settings("[Playlist]\r\nLastPlaylist=day.plt\r\n");
        st.load();
        for (int i = 0; i < c.steps; ++i) st.m->PlayNext();
        EXPECT_EQ(names(st.played), c.expected) << c.name;
        EXPECT_EQ(st.engine().PlayIndex, c.playIndex) << c.name;
    }
}

// The first PlayNext plays entry 1 in order. Once random play is on, the draw over (1, 2) returns
// 2, and the missing file's path reaches the output as it is. PlayIndex stays at 1 and RendomPlay
// is written as 1.
TEST(PlaylistPlay, RandomHandsAMissingFileOverAndKeepsPlayIndex)
{
    Station st;
    const QString a = st.file("Media/a.avi");
    const QString missing = st.fp.path("Media/gone.avi");
    st.playlist("day.plt", {{"01:00:00 AM", a}, {"02:00:00 AM", missing}});
    st.settings("[Playlist]\r\nLastPlaylist=day.plt\r\n");
    st.load();
    st.m->PlayNext();                       // sequential: entry 1
    st.m->setOption(Option::RandomPlay, true);
    st.randoms = {2};
    st.m->PlayNext();
    EXPECT_EQ(st.played, (QStringList{a, missing}));
    EXPECT_EQ(st.engine().PlayIndex, 1);
    EXPECT_EQ(st.draws.back(), std::make_pair(1, 2));
    EXPECT_EQ(st.setting("RendomPlay"), "1");
}

// The operator's click on entry 3 plays it and stores it as LastPlaySchdule, but the next PlayNext
// goes on from PlayIndex, which gives entry 2.
TEST(PlaylistPlay, ClicksDoNotMovePlayIndex)
{
    Station st;
    std::vector<std::pair<QString, QString>> entries;
    for (int i = 1; i <= 4; ++i) entries.emplace_back(QString("0%1:00:00 PM").arg(i), st.file(QString("Media/e%1").arg(i)));
    st.playlist("day.plt", entries);
    st.settings("[Playlist]\r\nLastPlaylist=day.plt\r\n");
    st.load();
    st.m->PlayNext();                        // e1
    st.ctx().listPlay.selectOnly(3);
    st.engine().ListPlay_Click();            // e3, by the operator
    st.m->PlayNext();                        // e2: continues from PlayIndex
    EXPECT_EQ(names(st.played), (QStringList{"e1", "e3", "e2"}));
    EXPECT_EQ(st.setting("LastPlaySchdule"), "3");
}

// Entry 1's file is gone, so the click falls through to the next item of the current mode, here
// folder play. That is f2, as for any first folder step.
TEST(PlaylistPlay, ClickOnAMissingEntryStartsTheNextItemByTheMode)
{
    Station st;
    st.file("Media/f1.avi");
    st.file("Media/f2.avi");
    st.playlist("day.plt", {{"01:00:00 PM", st.fp.path("Media/gone.avi")}});
    st.settings(folderPlaySettings(st.fp.path("Media"), "LastPlaylist=day.plt\r\n"));
    st.load();
    st.ctx().listPlay.selectOnly(1);
    st.engine().ListPlay_Click();
    EXPECT_EQ(names(st.played), (QStringList{"f2.avi"}));
}

TEST(PlaylistPlay, ClickStoresThePlaylistTheEntryBelongsTo)
{
    // After a restart the list shows the stored playlist while the playlist file list has nothing chosen; the entry
    // played must be resumable from the same playlist.
    Station st;
    st.playlist("day.plt", {{"01:00:00 PM", st.file("Media/a.avi")}});
    st.settings("[Playlist]\r\nLastPlaylist=day.plt\r\n");
    st.load();
    ASSERT_EQ(st.filePlaylist.listIndex(), -1);
    st.ctx().listPlay.selectOnly(1);
    st.engine().ListPlay_Click();
    EXPECT_EQ(st.setting("LastPlaylist"), "day.plt");
    EXPECT_EQ(st.setting("LastPlaySchdule"), "1");
}

// A click with Preview on loads the entry into the preview player only, muted and stretched to
// fit.
TEST(PlaylistPlay, ClickWithPreviewPlaysInThePreviewOnly)
{
    Station st;
    const QString a = st.file("Media/a.avi");
    st.playlist("day.plt", {{"01:00:00 PM", a}});
    st.settings("[Playlist]\r\nLastPlaylist=day.plt\r\nClickTOPlay=1\r\n");
    st.load();
    st.ctx().listPlay.selectOnly(1);
    st.engine().ListPlay_Click();
    EXPECT_TRUE(st.played.isEmpty());
    EXPECT_EQ(st.preview().url(), a);
    EXPECT_TRUE(st.preview().mute());
    EXPECT_TRUE(st.preview().stretchToFit());
}

// The stored item opens at its stored position; when the stored place names nothing that can play, the next playable
// item plays from its start. No later seek moves the picture.
TEST(Resume, StoredItemAtItsPositionOtherwiseTheNextPlayableOne)
{
    struct Case {
        const char* name;
        const char* settings;
        QString expected;       // file name resumed, "" for none
        double start;           // where it was opened
        const char* missing = "";   // a file deleted before the restart
    } cases[] = {
        {"folder", "LastPlay=1\r\nPlayLocation=1\r\nLastPlayFolder=2\r\nLastPosition=12.6\r\n", "c.avi", 13},
        {"folder, empty index resumes the first file", "LastPlay=1\r\nPlayLocation=1\r\nLastPosition=5\r\n", "a.avi", 5},
        {"folder, index beyond the folder", "LastPlay=1\r\nPlayLocation=1\r\nLastPlayFolder=7\r\nLastPosition=5\r\n", "a.avi", 0},
        {"folder, negative index", "LastPlay=1\r\nPlayLocation=1\r\nLastPlayFolder=-1\r\nLastPosition=5\r\n", "a.avi", 0},
        {"folder, huge index", "LastPlay=1\r\nPlayLocation=1\r\nLastPlayFolder=4294967298\r\nLastPosition=5\r\n", "a.avi", 0},
        {"playlist", "LastPlay=1\r\nLastPlaySchdule=2\r\nLastPositionSchdule=30.5\r\n", "e2.avi", 30},
        {"playlist, negative position", "LastPlay=1\r\nLastPlaySchdule=2\r\nLastPositionSchdule=-8\r\n", "e2.avi", 0},
        {"playlist, empty entry", "LastPlay=1\r\nLastPlaySchdule=\r\nLastPositionSchdule=30\r\n", "e1.avi", 0},
        {"playlist, entry 0", "LastPlay=1\r\nLastPlaySchdule=0\r\nLastPositionSchdule=30\r\n", "e1.avi", 0},
        {"playlist, entry abc", "LastPlay=1\r\nLastPlaySchdule=abc\r\nLastPositionSchdule=30\r\n", "e1.avi", 0},
        {"playlist, negative entry", "LastPlay=1\r\nLastPlaySchdule=-3\r\nLastPositionSchdule=30\r\n", "e1.avi", 0},
        {"playlist, huge entry", "LastPlay=1\r\nLastPlaySchdule=99999999999\r\nLastPositionSchdule=30\r\n", "e1.avi", 0},
        {"playlist, entry that wraps as a 32-bit number", "LastPlay=1\r\nLastPlaySchdule=4294967298\r\n", "e1.avi", 0},
        {"playlist, entry beyond the list", "LastPlay=1\r\nLastPlaySchdule=9\r\nLastPositionSchdule=30\r\n", "e1.avi", 0},
        {"playlist, the entry's file deleted", "LastPlay=1\r\nLastPlaySchdule=2\r\nLastPositionSchdule=30\r\n", "e3.avi", 0,
         "Lib/e2.avi"},
        {"playlist, the last entry's file deleted", "LastPlay=1\r\nLastPlaySchdule=3\r\nLastPositionSchdule=30\r\n",
         "e1.avi", 0, "Lib/e3.avi"},
        {"folder, the file deleted: its place now holds the next one", "LastPlay=1\r\nPlayLocation=1\r\nLastPlayFolder=1\r\nLastPosition=5\r\n",
         "c.avi", 5, "Media/b.avi"},
        {"folder, the last file deleted", "LastPlay=1\r\nPlayLocation=1\r\nLastPlayFolder=2\r\nLastPosition=5\r\n", "a.avi", 0,
         "Media/c.avi"},
        {"LastPlay not 1 starts nothing", "LastPlay=0\r\nPlayLocation=1\r\nLastPlayFolder=1\r\nLastPosition=40\r\n", "", 0},
    };
    // The cases trace these rules. A folder position of 12.6 opens at 13, while playlist positions
    // of 30.5 and -8 open at 30 and 0. An empty folder index resumes the first file at the stored
    // position. Any other index or entry that names nothing playable falls to the next playable
    // item from position 0, wrapping to the first item after the last.
    for (const Case& c : cases) {
        Station st;
        for (auto f : {"a.avi", "b.avi", "c.avi"}) st.file(QString("Media/") + f);
        st.playlist("day.plt", {{"01:00:00 PM", st.file("Lib/e1.avi")}, {"02:00:00 PM", st.file("Lib/e2.avi")},
                                {"03:00:00 PM", st.file("Lib/e3.avi")}});
        if (*c.missing) QFile::remove(st.fp.path(c.missing));
        st.settings(QString("[Playlist]\r\nFolderPath=%1\r\nLastPlaylist=day.plt\r\n").arg(st.fp.path("Media")) + c.settings);
        st.load();
        EXPECT_EQ(names(st.played), c.expected.isEmpty() ? QStringList{} : QStringList{c.expected}) << c.name;
        if (c.expected.isEmpty()) continue;
        EXPECT_EQ(st.out().startedAt, c.start) << c.name;
        // The output is moved quietly to 7 and 1.5 s of clock pass, so a delayed resume seek would
        // show as a changed position. timer5 must be off as well.
        st.out().setPositionQuietly(7);
        st.advanceMs(1500);
        EXPECT_EQ(st.out().currentPosition(), 7) << c.name << ": nothing seeks after the start";
        EXPECT_FALSE(st.engine().timer5().isEnabled()) << c.name;
    }
}

TEST(Resume, AnEntryWithoutAPathIsPassedOver)
{
    Station st;
    const QString e1 = st.file("Lib/e1.avi"), e3 = st.file("Lib/e3.avi");
    // The playlist text is written by hand so that entry 2 has a Duration but no Path. Resuming
    // entry 2 passes to entry 3, which opens from 0 and not from the stored 9.
    st.file("Playlist/day.plt", QStringLiteral("[01:00:00 PM]\r\nPath=%1\r\n\r\n[02:00:00 PM]\r\nDuration=0:1:0\r\n\r\n"
                                               "[03:00:00 PM]\r\nPath=%2\r\n").arg(e1, e3).toUtf8());
    st.settings("[Playlist]\r\nLastPlaylist=day.plt\r\nLastPlay=1\r\nLastPlaySchdule=2\r\nLastPositionSchdule=9\r\n");
    st.load();
    EXPECT_EQ(names(st.played), QStringList{"e3.avi"});
    EXPECT_EQ(st.out().startedAt, 0);
}

// Two entries that start at the same time are two entries: each plays its own file.
TEST(PlaylistPlay, EntriesWithOneStartTimeKeepTheirOwnFiles)
{
    Station st;
    const QString a = st.file("Lib/a.avi"), b = st.file("Lib/b.avi");
    st.playlist("day.plt", {{"01:00:00 PM", a}, {"01:00:00 PM", b}});
    st.settings("[Playlist]\r\nLastPlaylist=day.plt\r\n");
    st.load();
    st.m->PlayNext();
    st.m->PlayNext();
    EXPECT_EQ(names(st.played), (QStringList{"a.avi", "b.avi"}));
}

// An item the player cannot play ends at once, and the engine moves on round the list: a bad file first, in the
// middle or last never stops playout.
TEST(PlaylistPlay, ItemsThatCannotPlayArePassedRoundTheList)
{
    // Each kind builds a path that cannot play: a file of zero bytes, a folder, a name with a NUL
    // in it, and a path that does not exist. The bad entry goes in place 0, 1 or 2 among g1 and
    // g2, with OneAfterAnother on so that ended items lead to the next.
    struct Bad {
        const char* kind;
        std::function<QString(Station&)> make;
    } kinds[] = {
        {"zero bytes", [](Station& st) { return st.file("Lib/bad.mp4", ""); }},
        {"folder", [](Station& st) { st.file("Lib/dir.mp4/inner.mp4"); return st.fp.path("Lib/dir.mp4"); }},
        {"NUL in the name", [](Station& st) { return st.file("Lib/g1.avi") + QChar(0) + "x"; }},
        {"missing", [](Station& st) { return st.fp.path("Lib/gone.mp4"); }},
    };
    for (const Bad& bad : kinds) {
        for (int at = 0; at < 3; ++at) {
            Station st;
            std::vector<std::pair<QString, QString>> entries = {{"01:00:00 PM", st.file("Lib/g1.avi")},
                                                                {"02:00:00 PM", st.file("Lib/g2.avi")}};
            entries.insert(entries.begin() + at, {"03:00:00 PM", bad.make(st)});
            st.playlist("day.plt", entries);
            st.settings("[Playlist]\r\nLastPlaylist=day.plt\r\nOneAfterAnother=1\r\n");
            st.load();
            st.m->PlayNext();
            QStringList good;
            // Each step records a newly playing file and ends it, then lets 500 ms pass so the
            // engine can move on. Within 12 steps, play must give g1, g2, g1, g2 wherever the bad
            // entry stands.
            for (int step = 0; step < 12 && good.size() < 4; ++step) {
                const QString url = st.out().url();
                if (st.out().playState() == psPlaying && (good.isEmpty() || good.last() != url)) {
                    good << QFileInfo(url).fileName();
                    st.out().finish();
                }
                st.advanceMs(500);
            }
            EXPECT_EQ(good, (QStringList{"g1.avi", "g2.avi", "g1.avi", "g2.avi"})) << bad.kind << " at " << at;
        }
    }
}

// Folder play: a bad file in the folder is passed over the same way.
TEST(FolderPlay, FilesThatCannotPlayArePassedOver)
{
    Station st;
    st.file("Media/a.avi");
    st.file("Media/b.avi", "");
    st.file("Media/c.avi");
    st.settings(folderPlaySettings(st.fp.path("Media"), "OneAfterAnother=1\r\n"));
    st.load();
    st.m->PlayNext();   // b: empty, ends at once
    EXPECT_EQ(st.out().playState(), psMediaEnded);
    // Half a second after the empty file ends, the engine has moved on to c, which plays.
    st.advanceMs(500);
    EXPECT_EQ(QFileInfo(st.out().url()).fileName(), "c.avi");
    EXPECT_EQ(st.out().playState(), psPlaying);
}

// Resume plays entry 2, and the PlayNext that follows gives entry 3: the resumed entry sets where
// sequential play goes on.
TEST(Resume, NextItemAfterAPlaylistResumeIsTheFollowingEntry)
{
    Station st;
    st.playlist("day.plt", {{"01:00:00 PM", st.file("Lib/e1.avi")}, {"02:00:00 PM", st.file("Lib/e2.avi")},
                            {"03:00:00 PM", st.file("Lib/e3.avi")}});
    st.settings("[Playlist]\r\nLastPlaylist=day.plt\r\nLastPlay=1\r\nLastPlaySchdule=2\r\n");
    st.load();
    st.m->PlayNext();
    EXPECT_EQ(names(st.played), (QStringList{"e2.avi", "e3.avi"}));
}

// Past the resume start, LastPlay is turned off and the output reports 90.4 s long and at 41.5 s.
// After one second the slider gets (90, 42) and nothing is saved. With LastPlay on, the next
// second saves the position and entry, and selecting entry 1 in the list changes the saved entry.
TEST(PositionTimers, MirrorAndSaveTheResumePosition)
{
    Station st;
    st.playlist("day.plt", {{"01:00:00 PM", st.file("Lib/e1.avi")}, {"02:00:00 PM", st.file("Lib/e2.avi")}});
    st.settings("[Playlist]\r\nLastPlaylist=day.plt\r\nLastPlay=1\r\nLastPlaySchdule=2\r\n");
    st.load();
    st.advanceMs(600);                      // past the resume seek
    st.m->setOption(Option::LastPlay, false);
    std::vector<std::pair<int, int>> slider;
    st.engine().onSlider = [&](int max, int value) { slider.emplace_back(max, value); };
    st.out().setDurationOf(st.out().url(), 90.4);
    st.out().setUrl(st.out().url());
    st.out().setPositionQuietly(41.5);
    st.advanceMs(1000);
    ASSERT_FALSE(slider.empty());
    EXPECT_EQ(slider.back(), std::make_pair(90, 42));
    EXPECT_EQ(st.setting("LastPositionSchdule"), "");     // "Play from last position" is not ticked
    EXPECT_EQ(st.setting("LastPlay"), "0");
    st.m->setOption(Option::LastPlay, true);
    st.advanceMs(1000);
    EXPECT_EQ(st.setting("LastPositionSchdule"), "41.5");
    EXPECT_EQ(st.setting("LastPlaySchdule"), "2");
    EXPECT_EQ(st.setting("LastPlay"), "1");
    st.ctx().listPlay.selectOnly(1);
    st.advanceMs(1000);
    EXPECT_EQ(st.setting("LastPlaySchdule"), "1");   // the entry selected in the list

    // With folder play on, the same timer writes the folder keys instead of the playlist ones.
    st.m->setOption(Option::FolderPlay, true);
    st.advanceMs(1000);
    EXPECT_EQ(st.setting("LastPosition"), "41.5");
    EXPECT_EQ(st.setting("LastIndex"), "0");   // the selected entry minus 1
    // Releasing the slider at 70 seeks the output there.
    st.engine().SldPlayer_MouseUp(70);
    EXPECT_EQ(st.out().currentPosition(), 70);
}

// With LastPlay set but nothing to play, nothing has started, so timer4 stays off while timer3
// runs.
TEST(PositionTimers, Timer4WaitsForTheFirstMainPlay)
{
    Station st;
    st.settings("[Playlist]\r\nLastPlay=1\r\n");
    st.load();
    EXPECT_FALSE(st.engine().timer4().isEnabled());
    EXPECT_TRUE(st.engine().timer3().isEnabled());
}

// Each option reads its own key, where only 1 turns it on: 0, an empty value and 2 all leave it
// off. setOption writes the key at once and starts or stops the timer the option drives.
TEST(Options, LoadedFromTheirKeysAndWrittenOnEveryClick)
{
    Station st;
    st.settings("[Playlist]\r\nClickTOPlay=1\r\nTimeON=1\r\nDaySchdule=0\r\nLastPlay=1\r\nPlayLocation=\r\n"
                "RendomPlay=1\r\nOneAfterAnother=1\r\nQuickPlay=2\r\n");
    st.load();
    const Options& o = st.ctx().options;
    EXPECT_TRUE(o.preview);
    EXPECT_TRUE(o.time);
    EXPECT_FALSE(o.daySchedule);
    EXPECT_TRUE(o.lastPlay);
    EXPECT_FALSE(o.folderPlay);
    EXPECT_TRUE(o.randomPlay);
    EXPECT_TRUE(o.oneAfterAnother);
    EXPECT_FALSE(o.quickPlay);
    EXPECT_TRUE(st.m->timeSchedule.timerFind().isEnabled());
    EXPECT_FALSE(st.m->daySchedule.timerDay().isEnabled());

    st.m->setOption(Option::DaySchedule, true);
    st.m->setOption(Option::Time, false);
    EXPECT_EQ(st.setting("DaySchdule"), "1");
    EXPECT_EQ(st.setting("TimeON"), "0");
    EXPECT_TRUE(st.m->daySchedule.timerDay().isEnabled());
    EXPECT_FALSE(st.m->timeSchedule.timerFind().isEnabled());
}

// Each finish followed by 500 ms starts the next folder file: b, then c, then a by wrapping.
TEST(OneAfterAnother, EndedItemsLeadToTheNext)
{
    Station st;
    for (auto f : {"a.avi", "b.avi", "c.avi"}) st.file(QString("Media/") + f);
    st.settings(folderPlaySettings(st.fp.path("Media"), "OneAfterAnother=1\r\n"));
    st.load();
    st.m->PlayNext();
    st.out().finish();
    st.advanceMs(500);
    st.out().finish();
    st.advanceMs(500);
    EXPECT_EQ(names(st.played), (QStringList{"b.avi", "c.avi", "a.avi"}));
}

// PlayNextQuick walks the QuickPlayPath folder in the preview player only, wrapping after the last
// file. Choosing index 0 in the quick file list sets QuickIndex to 1, so the next step plays q2.
TEST(QuickPlay, WalksTheQuickFolderInThePreviewPlayer)
{
    Station st;
    for (auto f : {"q1.avi", "q2.avi"}) st.file(QString("Quick/") + f);
    st.settings(QString("[Playlist]\r\nQuickPlayPath=%1\r\n").arg(st.fp.path("Quick")));
    st.load();
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        st.engine().PlayNextQuick();
        seen << st.preview().url().section('/', -1);
    }
    EXPECT_EQ(seen, (QStringList{"q1.avi", "q2.avi", "q1.avi"}));
    EXPECT_TRUE(st.played.isEmpty());
    st.m->setOption(Option::Preview, true);
    st.fileQuick.setListIndex(0);
    EXPECT_EQ(st.engine().QuickIndex, 1);
    st.engine().PlayNextQuick();
    EXPECT_EQ(st.preview().url().section('/', -1), "q2.avi");
}
