// The time schedule and the day schedule on the fake clock.
#include "test_station.h"
#include "core/convert/convert.h"
#include "core/store/store.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace station;
using namespace station::playlist;
using namespace station::playlist::testing;
using namespace std::chrono_literals;

namespace {

QDateTime at(int h, int m, int s, int day = 14) { return QDateTime(QDate(2026, 12, day), QTime(h, m, s)); }

} // namespace

TEST(SecondWatch, EachSecondOnceWithCatchUpAndNoReplayAfterJumps)
{
    struct Case {
        const char* name;
        std::vector<int> ticks;        // seconds (from an origin) at which the timer ticks
        std::vector<int> looked;       // seconds looked at, in order
    } cases[] = {
        {"on time", {0, 1, 2}, {0, 1, 2}},
        {"two ticks in one second", {0, 1, 1, 2}, {0, 1, 2}},
        {"a late tick catches up", {0, 3}, {0, 1, 2, 3}},
        {"up to five missed seconds", {0, 6}, {0, 1, 2, 3, 4, 5, 6}},
        {"six missed seconds are a jump", {0, 7}, {0, 7}},
        {"a jump forward replays nothing", {0, 3600}, {0, 3600}},
        {"a small step back waits", {0, 5, 3, 4, 6}, {0, 1, 2, 3, 4, 5, 6}},
        {"a large step back starts anew", {100, 10, 11}, {100, 10, 11}},
    };
    const QDateTime origin = at(12, 0, 0);
    for (const Case& c : cases) {
        SecondWatch w;
        std::vector<int> looked;
        for (int t : c.ticks)
            w.visit(origin.addSecs(t), [&](const QDateTime& s) { looked.push_back(int(origin.secsTo(s))); });
        EXPECT_EQ(looked, c.looked) << c.name;
    }
}

struct ScheduleTest : ::testing::Test {
    void SetUp() override
    {
        st.file("Media/f1.avi");
        st.file("Media/f2.avi");
        st.playlist("day.plt", {{"08:59:59 PM", st.file("Lib/e1.avi")}, {"09:00:00 PM", st.fp.path("Lib/missing.avi")},
                                {"09:00:03 PM", st.file("Lib/e3.avi")}});
        st.playlist("night.plt", {{"01:00:00 AM", st.file("Lib/n1.avi")}});
    }
    void load(const QString& extra)
    {
        st.settings(QString("[Playlist]\r\nFolderPath=%1\r\nLastPlaylist=day.plt\r\n").arg(st.fp.path("Media")) + extra);
        st.load();
    }
    Station st{at(20, 59, 58)};
};

TEST_F(ScheduleTest, EntryStartsAtItsSecondInAnyModeEvenWhenMissing)
{
    load("TimeON=1\r\nPlayLocation=1\r\n");
    st.advanceMs(1000);   // 08:59:59 PM
    st.advanceMs(1000);   // 09:00:00 PM
    EXPECT_EQ(st.played, (QStringList{st.fp.path("Lib/e1.avi"), st.fp.path("Lib/missing.avi")}));
    EXPECT_EQ(st.ctx().listPlay.current(), 2);
    st.m->PlayNext();     // folder play goes on from its own place
    EXPECT_EQ(st.played.last(), st.fp.path("Media/f2.avi"));
}

TEST_F(ScheduleTest, PlaylistPlayContinuesFromPlayIndexAfterATimedStart)
{
    load("TimeON=1\r\n");
    st.m->PlayNext();                // entry 1
    st.advanceMs(5000);              // timed starts of entries 1, 2 and 3
    st.m->PlayNext();                // entry 2 is missing: entry 3
    EXPECT_EQ(st.engine().PlayIndex, 3);
    EXPECT_EQ(st.played.last(), st.fp.path("Lib/e3.avi"));
}

TEST_F(ScheduleTest, ALateTickStillStartsTheEntryOfTheSecondItMissed)
{
    load("TimeON=1\r\n");
    st.fp.fakeClock.jump(2s);        // the next tick comes at 09:00:01 PM: 08:59:59 and 09:00:00 were missed
    st.advanceMs(1000);
    EXPECT_EQ(st.played, (QStringList{st.fp.path("Lib/e1.avi"), st.fp.path("Lib/missing.avi")}));
}

TEST_F(ScheduleTest, AClockJumpReplaysNothing)
{
    load("TimeON=1\r\n");
    st.fp.fakeClock.jump(10s);       // past every entry
    st.advanceMs(3000);
    EXPECT_TRUE(st.played.isEmpty());
}

TEST_F(ScheduleTest, LampBlinksWhileRunningAndIsWhiteWhenSwitchedOff)
{
    load("TimeON=1\r\n");
    QList<QColor> lamp;
    st.m->timeSchedule.onLamp = [&](const QColor& c) { lamp << c; };
    st.advanceMs(3000);
    EXPECT_EQ(lamp, (QList<QColor>{TimeSchedule::kRed, TimeSchedule::kWhite, TimeSchedule::kRed}));
    st.m->setOption(Option::Time, false);
    EXPECT_EQ(lamp.last(), TimeSchedule::kWhite);
    EXPECT_TRUE(st.m->timeSchedule.LampOn);
    const int played = st.played.size();
    st.advanceMs(5000);
    EXPECT_EQ(lamp.size(), 4);
    EXPECT_EQ(st.played.size(), played);
}

TEST_F(ScheduleTest, DaySwitchLoadsThePlaylistOnceAndStartsNothing)
{
    const QString key = convert::scheduleKey(QDate(2026, 12, 14), QTime(21, 0, 0));
    st.fp.writeFile("Schedule.ini", ("[" + key + "]\r\nPlaylistName=night.plt\r\n").toUtf8());
    load("DaySchdule=1\r\n");
    int loads = 0;
    st.ctx().listPlay.onRowsChanged = [&] { ++loads; };
    st.advanceMs(5000);
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(st.ctx().listPlay.count(), 1);
    EXPECT_EQ(st.ctx().listPlay.row(1)->start, "01:00:00 AM");
    EXPECT_EQ(st.setting("LastPlaylist"), "night.plt");
    EXPECT_EQ(st.ctx().playlistCaption, "Playlist- day");
    EXPECT_TRUE(st.played.isEmpty());
    EXPECT_EQ(st.m->daySchedule.selected, 1);
    st.m->PlayNext();
    EXPECT_EQ(st.played, QStringList{st.fp.path("Lib/n1.avi")});
    EXPECT_TRUE(QFile(st.fp.path("Schedule.ini")).size() > 0);   // a fired switch stays
}

TEST_F(ScheduleTest, DaySwitchToAMissingPlaylistTellsOnceAndKeepsTheList)
{
    const QString key = convert::scheduleKey(QDate(2026, 12, 14), QTime(21, 0, 0));
    st.fp.writeFile("Schedule.ini", ("[" + key + "]\r\nPlaylistName=gone.plt\r\n[" +
                                     convert::scheduleKey(QDate(2026, 12, 14), QTime(21, 0, 1)) +
                                     "]\r\nPlaylistName=\r\n").toUtf8());
    load("DaySchdule=1\r\n");
    st.advanceMs(5000);
    // Told in notices: the schedule's timer goes on without anyone answering a box.
    EXPECT_TRUE(st.fp.fakeDialogs.asked.empty());
    ASSERT_EQ(st.fp.fakeDialogs.noticeTexts(), QStringList(2, "Playlist file not found"));
    EXPECT_EQ(st.fp.fakeDialogs.noticed[0].subject, "gone.plt");
    EXPECT_EQ(st.fp.fakeDialogs.noticed[0].title, "Error");
    EXPECT_EQ(st.ctx().listPlay.count(), 3);
    EXPECT_EQ(st.setting("LastPlaylist"), "day.plt");
}

// The same missing playlist is told again on a later day; a switch that found its playlist in between ends what
// was told, so a playlist gone again the same day is told again too.
TEST_F(ScheduleTest, AMissingPlaylistIsToldAgainOnALaterDayOrAfterItWasFound)
{
    auto key = [](int day, int s) { return convert::scheduleKey(QDate(2026, 12, day), QTime(21, 0, s)).toUtf8(); };
    st.fp.writeFile("Schedule.ini", "[" + key(14, 0) + "]\r\nPlaylistName=gone.plt\r\n[" + key(14, 1) +
                                        "]\r\nPlaylistName=gone.plt\r\n[" + key(15, 0) +
                                        "]\r\nPlaylistName=gone.plt\r\n[" + key(15, 2) +
                                        "]\r\nPlaylistName=gone.plt\r\n[" + key(15, 4) +
                                        "]\r\nPlaylistName=gone.plt\r\n");
    load("DaySchdule=1\r\n");
    st.advanceMs(5000);
    EXPECT_EQ(st.fp.fakeDialogs.noticeTexts().size(), 1) << "told once that day";
    st.fp.fakeClock.jump(24h - 6s);   // 08:59:57 PM the next day
    st.advanceMs(4000);
    EXPECT_EQ(st.fp.fakeDialogs.noticeTexts().size(), 2) << "told again the next day";
    st.fp.writeFile("Playlist/gone.plt", {});
    st.advanceMs(2000);              // found at 09:00:02 PM
    EXPECT_EQ(st.setting("LastPlaylist"), "gone.plt");
    QFile::remove(st.fp.path("Playlist/gone.plt"));
    st.advanceMs(2000);
    EXPECT_EQ(st.fp.fakeDialogs.noticeTexts(), QStringList(3, "Playlist file not found"));
}

TEST_F(ScheduleTest, AddingAndRemovingSwitches)
{
    load("");
    DaySchedule& ds = st.m->daySchedule;
    EXPECT_EQ(st.m->dpSDate, QDate(2026, 12, 14));
    EXPECT_EQ(st.m->dpSTime, QTime(20, 59, 58));
    bool focused = false;
    ds.focusPlaylistCombo = [&] { focused = true; };
    ds.addSchedule(QDate(2026, 12, 31), QTime(21, 0, 0), "Select playlist");
    EXPECT_EQ(st.fp.fakeDialogs.messages(), QStringList{"Please select a playlist name"});
    EXPECT_TRUE(focused);
    EXPECT_FALSE(QFile::exists(st.fp.path("Schedule.ini")));

    ds.addSchedule(QDate(2026, 12, 31), QTime(21, 0, 0), "night.plt");
    ds.addSchedule(QDate(2026, 12, 31), QTime(9, 30, 0), "day.plt");
    const QString key = convert::scheduleKey(QDate(2026, 12, 31), QTime(21, 0, 0));
    ASSERT_EQ(ds.rows().size(), 2u);
    EXPECT_EQ(ds.rows()[0].key, key);
    EXPECT_EQ(ds.rows()[0].playlist, "night.plt");
    OpenSchedule();
    EXPECT_EQ(IniSchedule().ReadValue(key, "PlaylistName"), "night.plt");

    st.fp.fakeDialogs.asked.clear();
    ds.addSchedule(QDate(2026, 12, 31), QTime(21, 0, 0), "day.plt");
    EXPECT_EQ(st.fp.fakeDialogs.messages(),
              QStringList{key + " already allocated as schedule date, please chose a different schedule date"});
    EXPECT_EQ(st.fp.fakeDialogs.asked.back().title, "Schedule manager");
    EXPECT_EQ(ds.rows().size(), 2u);
    EXPECT_EQ(ds.selected, 1);

    st.fp.fakeDialogs.asked.clear();
    ds.removeSchedule();            // the selected switch, after Yes
    EXPECT_EQ(st.fp.fakeDialogs.messages(), QStringList{"Are You Sure you wnat to Delete this Schedule?"});
    ASSERT_EQ(ds.rows().size(), 1u);
    EXPECT_EQ(ds.rows()[0].playlist, "day.plt");
}

TEST_F(ScheduleTest, RemoveWithoutASelectedRowStillAsksAndRemovesNothing)
{
    load("");
    DaySchedule& ds = st.m->daySchedule;
    ds.addSchedule(QDate(2026, 12, 31), QTime(21, 0, 0), "night.plt");
    ds.addSchedule(QDate(2026, 12, 31), QTime(9, 30, 0), "day.plt");
    ASSERT_EQ(ds.selected, 0);
    int reloads = 0;
    ds.onRowsChanged = [&] { ++reloads; };
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        st.fp.fakeDialogs.asked.clear();
        st.fp.fakeDialogs.answers = {answer};
        ds.removeSchedule();
        EXPECT_EQ(st.fp.fakeDialogs.messages(), QStringList{"Are You Sure you wnat to Delete this Schedule?"});
        EXPECT_EQ(st.fp.fakeDialogs.asked.back().title, "DELETE");
        EXPECT_EQ(ds.rows().size(), 2u);
    }
    EXPECT_EQ(reloads, 1);   // Yes reads the list again
}

TEST_F(ScheduleTest, FoundRowsTakeTheFocus)
{
    const QString key = convert::scheduleKey(QDate(2026, 12, 14), QTime(21, 0, 0));
    st.fp.writeFile("Schedule.ini", ("[" + key + "]\r\nPlaylistName=night.plt\r\n").toUtf8());
    load("TimeON=1\r\n");
    QStringList focused;
    st.ctx().listPlay.onTakeFocus = [&] { focused << "ListPlay"; };
    st.m->daySchedule.focusList = [&] { focused << "ListSchedule"; };

    st.m->editor.TP = QTime(20, 0, 0);     // a start time no entry has: nothing is found
    st.m->daySchedule.addSchedule(QDate(2026, 12, 31), QTime(21, 0, 0), "day.plt");
    EXPECT_TRUE(focused.isEmpty());

    st.m->editor.TP = QTime(21, 0, 3);     // taken: the row is found
    st.m->editor.btnAdd_Click();
    EXPECT_EQ(focused, QStringList{"ListPlay"});
    st.m->daySchedule.addSchedule(QDate(2026, 12, 14), QTime(21, 0, 0), "day.plt");
    EXPECT_EQ(focused, (QStringList{"ListPlay", "ListSchedule"}));

    focused.clear();
    st.advanceMs(1000);                    // 08:59:59 PM: the time schedule finds entry 1
    EXPECT_EQ(focused, QStringList{"ListPlay"});
    focused.clear();
    st.m->setOption(Option::DaySchedule, true);
    st.advanceMs(1000);                    // 09:00:00 PM: entry 2 and the switch
    EXPECT_EQ(focused.count("ListPlay"), 1);
    EXPECT_EQ(focused.count("ListSchedule"), 1);
}

// A whole broadcast day on the fake clock: timed entries all day, a day-schedule switch at midnight, folder play
// with a programme ending every few minutes, some late ticks and a clock correction.
TEST(BroadcastDay, EveryEntryStartsAtItsSecondExactlyOnce)
{
    Station st(at(12, 0, 0));
    std::vector<std::pair<QString, QString>> before, after;
    std::map<QString, QString> expectedStart;   // path -> start text
    for (int minute = 7; minute < 24 * 60; minute += 11) {
        const QTime t(minute / 60, minute % 60, minute % 60);
        const QString start = convert::startTimeText(t);
        const bool afternoon = t.hour() >= 12;
        const QString path = st.file(QString("Timed/%1-%2.avi").arg(afternoon ? "a" : "b").arg(minute));
        (afternoon ? before : after).emplace_back(start, path);
        expectedStart[path] = start;
    }
    st.playlist("today.plt", before);
    st.playlist("tomorrow.plt", after);
    st.fp.writeFile("Schedule.ini", ("[" + convert::scheduleKey(QDate(2026, 12, 15), QTime(0, 0, 0)) +
                                     "]\r\nPlaylistName=tomorrow.plt\r\n").toUtf8());
    for (int i = 0; i < 5; ++i) st.file(QString("Folder/p%1.avi").arg(i));
    st.settings(QString("[Playlist]\r\nFolderPath=%1\r\nLastPlaylist=today.plt\r\nPlayLocation=1\r\nTimeON=1\r\n"
                        "DaySchdule=1\r\nOneAfterAnother=1\r\n").arg(st.fp.path("Folder")));
    for (int i = 0; i < 5; ++i) st.out().setDurationOf(st.fp.path(QString("Folder/p%1.avi").arg(i)), 150 + 40 * i);
    st.load();
    int switches = 0;
    st.ctx().listPlay.onRowsChanged = [&] { ++switches; };

    // The programme player ends each folder item after its duration.
    qint64 startedAt = 0;
    QString current;
    auto endWatch = st.fp.fakeClock.makeTimer(1000, [&] {
        if (st.out().url() != current) current = st.out().url(), startedAt = st.fp.fakeClock.elapsedMicros();
        if (st.out().playState() == psPlaying
            && st.fp.fakeClock.elapsedMicros() - startedAt >= qint64(st.out().duration() * 1e6))
            st.out().finish();
    }, true);
    st.m->PlayNext();

    const QDateTime end = at(12, 0, 0, 15);
    std::vector<QDateTime> lateTicks;
    int hour = 0;
    while (st.fp.fakeClock.now() < end) {
        st.advanceMs(3600 * 1000 - 2500);
        // Once an hour the timers come two seconds late, and every few hours the clock is corrected back a little.
        st.fp.fakeClock.jump(2s);
        lateTicks.push_back(st.fp.fakeClock.now());
        st.advanceMs(500);
        if (++hour % 5 == 0) st.fp.fakeClock.jump(-1s);
    }

    std::map<QString, int> starts;
    int folderItems = 0;
    for (size_t i = 0; i < st.playedAt.size(); ++i) {
        const QString& p = st.played[int(i)];
        if (p.contains("/Folder/")) {
            ++folderItems;
            continue;
        }
        ++starts[p];
        // On its second; only a start whose second a late tick missed comes with that tick.
        const QDateTime due(st.playedAt[i].date(), convert::parseStartTime(expectedStart[p]));
        const qint64 late = due.secsTo(st.playedAt[i]);
        const bool missed = std::any_of(lateTicks.begin(), lateTicks.end(), [&](const QDateTime& t) {
            return due < t && due.secsTo(t) <= 3;
        });
        if (missed)
            EXPECT_TRUE(late >= 0 && late <= 3) << p.toStdString() << " late " << late;
        else
            EXPECT_EQ(late, 0) << p.toStdString();
    }
    for (auto& [path, start] : expectedStart) EXPECT_EQ(starts[path], 1) << path.toStdString() << " at " << start.toStdString();
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(st.setting("LastPlaylist"), "tomorrow.plt");
    EXPECT_GT(folderItems, 24 * 60 / 5);
    EXPECT_TRUE(st.fp.fakeDialogs.asked.empty());
}
