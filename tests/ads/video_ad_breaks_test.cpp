// The break countdown and the ad rotation on the fake clock.
#include "video_ad_fixture.h"
#include "core/shared/procedures.h"
#include "core/store/ini_later.h"
#include <QFile>

using namespace station;
using namespace station::videoad;
using namespace station::videoad::testing;

namespace {

const QByteArray kOneMinuteTwoAds = "[VideoAd]\r\nAdPlay=2\r\nAdTime=1\r\n";

TEST(VideoAdBreaks, RotationContinuesAcrossBreaks)
{
    BreakStation st;
    st.settings(kOneMinuteTwoAds);
    for (const char* name : {"a", "b", "c"}) st.addAd(QString::fromLatin1(name));
    st.load();

    const QStringList expected[] = {{"a", "b"}, {"c", "a"}, {"b", "c"}};
    const char* lastIndex[] = {"2", "1", "3"};
    QStringList all;
    for (int brk = 0; brk < 3; ++brk) {
        st.advanceSeconds(59);
        EXPECT_FALSE(st.b->inBreak());
        EXPECT_EQ(st.stored("AdTimeCount"), QStringLiteral("59"));
        EXPECT_EQ(st.b->remaining(), 1);
        st.advanceSeconds(1);
        ASSERT_TRUE(st.b->inBreak()) << "break " << brk;
        EXPECT_TRUE(st.layer);
        EXPECT_EQ(st.programme().playState(), psPaused);
        EXPECT_FALSE(st.b->timer1().isEnabled());
        EXPECT_EQ(st.stored("AdTimeCount"), QStringLiteral("0"));
        st.finishAd();
        st.finishAd();
        EXPECT_FALSE(st.b->inBreak());
        EXPECT_FALSE(st.layer);
        EXPECT_FALSE(st.laid);
        EXPECT_EQ(st.programme().playState(), psPlaying);
        EXPECT_TRUE(st.b->timer1().isEnabled());
        EXPECT_EQ(st.stored("LastIndex"), QString::fromLatin1(lastIndex[brk]));
        all += expected[brk];
        EXPECT_EQ(st.played(), all);
    }
    EXPECT_EQ(st.breaks, 3);
    EXPECT_EQ(st.programme().pauses, 3);
    EXPECT_EQ(st.programme().plays, 3);
    EXPECT_TRUE(st.ad().stretchToFit());
}

// The count is saved every second off the interface's thread: the tick returns before the disk is touched, the
// store's readers see the newest count at once, and the disk gets the last one.
TEST(VideoAdBreaks, TheCountIsSavedOffTheInterfaceThread)
{
    BreakStation st;
    st.settings(kOneMinuteTwoAds);
    st.addAd(QStringLiteral("a"));
    st.load();
    ini::LaterWrites::get().hold(true);   // a disk that is slow right now
    st.advanceSeconds(5);
    EXPECT_EQ(st.pf.readFile(QStringLiteral("Settings.ini")).toUtf8(), kOneMinuteTwoAds);
    EXPECT_EQ(st.stored("AdTimeCount"), QStringLiteral("5"));
    ini::LaterWrites::get().hold(false);
    ini::LaterWrites::get().flush();
    EXPECT_EQ(st.pf.readFile(QStringLiteral("Settings.ini")).toUtf8(), kOneMinuteTwoAds + "AdTimeCount=5\r\n");
}

// Exit ends the process at once, the store's writer thread with it: the count it still had to write is on the disk
// before the process ends, however slow the disk is right then, so a restart goes on from the last second.
TEST(VideoAdBreaks, TheCountIsOnDiskWhenTheProgramEnds)
{
    struct {
        const char* how;
        std::function<void(FakePlatform&)> end;
    } exits[] = {
        {"Exit answered Yes",
         [](FakePlatform& pf) {
             pf.fakeDialogs.answers = {MsgAnswer::Yes};
             shared::ConfirmExit();
         }},
        {"the program ended without a question", [](FakePlatform&) { shared::EndProgram(); }},
    };
    for (const auto& e : exits) {
        SCOPED_TRACE(e.how);
        BreakStation st;
        st.settings(kOneMinuteTwoAds);
        st.addAd(QStringLiteral("a"));
        st.load();
        ini::LaterWrites::get().hold(true);   // a disk that is slow right now
        st.advanceSeconds(7);
        QString onDisk;
        int ends = 0;
        const shared::ExitFunction previous = shared::SetExitFunction([&] {
            ++ends;
            onDisk = st.pf.readFile(QStringLiteral("Settings.ini"));
        });
        e.end(st.pf);
        shared::SetExitFunction(previous);
        ini::LaterWrites::get().hold(false);
        ini::LaterWrites::get().flush();
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(onDisk.toUtf8(), kOneMinuteTwoAds + "AdTimeCount=7\r\n");
    }
}

TEST(VideoAdBreaks, RestartGoesOnFromTheStoredCountAndPosition)
{
    BreakStation st;
    st.settings(kOneMinuteTwoAds + "AdTimeCount=45\r\nLastIndex=2\r\n");
    for (const char* name : {"a", "b", "c"}) st.addAd(QString::fromLatin1(name));
    st.load();
    EXPECT_EQ(st.b->AdTimeCount, 45);
    EXPECT_EQ(st.b->CurIndex, 2);
    EXPECT_EQ(st.b->remaining(), 15);
    st.advanceSeconds(14);
    EXPECT_FALSE(st.b->inBreak());
    st.advanceSeconds(1);
    ASSERT_TRUE(st.b->inBreak());
    EXPECT_EQ(st.played(), QStringList{QStringLiteral("c")});
}

TEST(VideoAdBreaks, StoredValuesThatAreNoNumbersLeaveTheMembers)
{
    BreakStation st;
    st.settings("[VideoAd]\r\nAdPlay=2\r\nAdTime=abc\r\nAdTimeCount=\r\nLastIndex=9999999999999\r\n");
    st.load();
    EXPECT_EQ(st.b->AdTime, 0);
    EXPECT_EQ(st.b->AdTimeCount, 0);
    EXPECT_EQ(st.b->CurIndex, 0);
    st.b->AdTime = 5, st.b->AdTimeCount = 7, st.b->CurIndex = 2;
    st.b->LoadSett({});
    EXPECT_EQ(st.b->AdTime, 5);
    EXPECT_EQ(st.b->AdTimeCount, 7);
    EXPECT_EQ(st.b->CurIndex, 2);
}

TEST(VideoAdBreaks, ANewIntervalRestartsTheCount)
{
    BreakStation st;
    st.settings(kOneMinuteTwoAds);
    st.addAd(QStringLiteral("a"));
    st.load();
    st.advanceSeconds(40);
    st.b->chooseInterval(QStringLiteral("2"));
    EXPECT_EQ(st.b->AdTimeCount, 0);
    EXPECT_EQ(st.b->AdTime, 2);
    EXPECT_EQ(st.b->remaining(), 120);
    EXPECT_EQ(st.stored("AdTime"), QStringLiteral("2"));
    st.advanceSeconds(1);
    EXPECT_EQ(st.stored("AdTimeCount"), QStringLiteral("1"));
    st.advanceSeconds(118);
    EXPECT_FALSE(st.b->inBreak());
    st.advanceSeconds(1);
    EXPECT_TRUE(st.b->inBreak());
}

TEST(VideoAdBreaks, TheLongestIntervalCountsWithoutOverflow)
{
    BreakStation st;
    st.settings("[VideoAd]\r\nAdPlay=1\r\nAdTime=999\r\nAdTimeCount=59938\r\n");
    st.addAd(QStringLiteral("a"));
    st.load();
    EXPECT_EQ(st.b->remaining(), 2);
    st.advanceSeconds(1);
    EXPECT_FALSE(st.b->inBreak());
    st.advanceSeconds(1);
    EXPECT_TRUE(st.b->inBreak());
}

TEST(VideoAdBreaks, TypedAdsPerBreakGovernButAreNotStored)
{
    BreakStation st;
    st.settings(kOneMinuteTwoAds);
    for (const char* name : {"a", "b", "c"}) st.addAd(QString::fromLatin1(name));
    st.load();
    st.b->setAdsPerBreakText(QStringLiteral("3"));
    st.advanceSeconds(60);
    st.finishAd();
    st.finishAd();
    EXPECT_TRUE(st.b->inBreak());
    st.finishAd();
    EXPECT_FALSE(st.b->inBreak());
    EXPECT_EQ(st.played().size(), 3);
    EXPECT_EQ(st.stored("AdPlay"), QStringLiteral("2"));
    st.b->chooseAdsPerBreak(QStringLiteral("1"));
    EXPECT_EQ(st.stored("AdPlay"), QStringLiteral("1"));
}

// Switched off during a break, the break still plays to its end and the programme comes back; after it the
// countdown stays off, as the switch said.
TEST(VideoAdBreaks, SwitchingOffDuringABreakLetsItFinishAndStopsTheCountdown)
{
    BreakStation st;
    st.settings(kOneMinuteTwoAds);
    for (const char* name : {"a", "b"}) st.addAd(QString::fromLatin1(name));
    st.load();
    st.advanceSeconds(60);
    ASSERT_TRUE(st.b->inBreak());
    st.b->setCountdownOn(false);
    st.finishAd();
    EXPECT_TRUE(st.b->inBreak());
    st.finishAd();
    EXPECT_FALSE(st.b->inBreak());
    EXPECT_FALSE(st.layer);
    EXPECT_EQ(st.programme().playState(), psPlaying);
    EXPECT_FALSE(st.b->timer1().isEnabled());
    st.advanceSeconds(600);
    EXPECT_EQ(st.breaks, 1);
}

// Switched on again during a break, the countdown starts when the break ends, not under it.
TEST(VideoAdBreaks, SwitchingOnDuringABreakStartsTheCountdownAfterIt)
{
    BreakStation st;
    st.settings(kOneMinuteTwoAds);
    for (const char* name : {"a", "b"}) st.addAd(QString::fromLatin1(name));
    st.load();
    st.advanceSeconds(60);
    st.b->setCountdownOn(false);
    st.b->setCountdownOn(true);
    EXPECT_FALSE(st.b->timer1().isEnabled());
    st.advanceSeconds(120);   // the first ad plays on for two minutes
    EXPECT_EQ(st.breaks, 1);
    EXPECT_EQ(st.b->AdTimeCount, 0);
    st.finishAd();
    st.finishAd();
    EXPECT_TRUE(st.b->timer1().isEnabled());
    st.advanceSeconds(60);
    EXPECT_EQ(st.breaks, 2);
}

// Ads that cannot be played count as played and ended at once; the break goes on with the next ad and ends.
TEST(VideoAdBreaks, UnplayableAdsArePassedOver)
{
    struct Case {
        const char* what;
        std::function<void(BreakStation&)> make;
    } cases[] = {
        {"missing file", [](BreakStation& st) { st.addAd("bad"); QFile::remove(st.pf.path("VideoAd/bad/ad.mp4")); }},
        {"empty file", [](BreakStation& st) { st.addAd("bad", QByteArray()); }},
        {"no adinfo.ini", [](BreakStation& st) { st.pf.writeFile("VideoAd/bad/ad.mp4", "a video"); }},
        {"empty FileName", [](BreakStation& st) {
             st.pf.writeFile("VideoAd/bad/ad.mp4", "a video");
             st.pf.writeFile("VideoAd/bad/adinfo.ini", "[AdInfo]\r\nFileName=\r\n");
         }},
        {"FileName out of its folder", [](BreakStation& st) {
             st.pf.writeFile("VideoAd/bad/adinfo.ini", "[AdInfo]\r\nFileName=../good/ad.mp4\r\n");
         }},
        {"FileName names a folder", [](BreakStation& st) {
             st.pf.writeFile("VideoAd/bad/sub/x", "x");
             st.pf.writeFile("VideoAd/bad/adinfo.ini", "[AdInfo]\r\nFileName=sub\r\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BreakStation st;
        st.settings("[VideoAd]\r\nAdPlay=3\r\nAdTime=1\r\n");
        c.make(st);          // "bad" sorts before "good"
        st.addAd(QStringLiteral("good"));
        st.load();
        st.advanceSeconds(60);
        // bad (passed over), good, then bad again (passed over): the break's three ads are done.
        ASSERT_TRUE(st.b->inBreak());
        EXPECT_EQ(st.played(), QStringList{QStringLiteral("good")});
        st.finishAd();
        EXPECT_FALSE(st.b->inBreak());
        EXPECT_FALSE(st.layer);
        EXPECT_EQ(st.programme().playState(), psPlaying);
        EXPECT_EQ(st.stored("LastIndex"), QStringLiteral("1"));
    }
}

// A file the player cannot decode ends in the player, which reports it like any other end.
TEST(VideoAdBreaks, ABrokenFileEndsInThePlayerAndTheBreakGoesOn)
{
    BreakStation st;
    st.settings(kOneMinuteTwoAds);
    st.addAd(QStringLiteral("a"));
    st.addAd(QStringLiteral("b"));
    st.load();
    st.ad().failNext();
    st.advanceSeconds(60);
    EXPECT_EQ(st.ad().playState(), psMediaEnded);
    st.advanceMs(500);
    EXPECT_EQ(st.played(), (QStringList{"a", "b"}));
    st.finishAd();
    EXPECT_FALSE(st.b->inBreak());
    EXPECT_EQ(st.programme().playState(), psPlaying);
}

TEST(VideoAdBreaks, EveryAdBadOrNoAdsEndsTheBreakAtOnce)
{
    for (bool noAds : {true, false}) {
        SCOPED_TRACE(noAds ? "no ads" : "every ad bad");
        BreakStation st;
        st.settings("[VideoAd]\r\nAdPlay=999999\r\nAdTime=1\r\n");
        if (!noAds)
            for (const char* name : {"a", "b"}) st.addAd(QString::fromLatin1(name), QByteArray());
        st.load();
        st.advanceSeconds(60);
        EXPECT_EQ(st.programme().pauses, 1) << "the break came";
        EXPECT_EQ(st.breaks, 0) << "without an ad's picture the layer stays down";
        EXPECT_FALSE(st.b->inBreak());
        EXPECT_FALSE(st.layer);
        EXPECT_FALSE(st.laid) << "the layer laid for the break is taken away with it";
        EXPECT_EQ(st.programme().playState(), psPlaying);
        EXPECT_TRUE(st.b->timer1().isEnabled());
        EXPECT_TRUE(st.played().isEmpty());
    }
}

TEST(VideoAdBreaks, NoAdsPerBreakEndsTheBreakAtItsFirstCall)
{
    for (const char* text : {"", "0", "-1", "abc"}) {
        BreakStation st;
        st.settings(QByteArray("[VideoAd]\r\nAdTime=1\r\nAdPlay=") + text + "\r\n");
        st.addAd(QStringLiteral("a"));
        st.load();
        st.advanceSeconds(60);
        EXPECT_EQ(st.programme().pauses, 1) << text;
        EXPECT_EQ(st.breaks, 0) << text;
        EXPECT_FALSE(st.b->inBreak()) << text;
        EXPECT_TRUE(st.played().isEmpty()) << text;
        EXPECT_EQ(st.programme().playState(), psPlaying) << text;
    }
}

// With no interval chosen, no break is due: the programme is not interrupted every second, and the stored values
// stay exactly as they were.
TEST(VideoAdBreaks, NoIntervalStartsNoBreak)
{
    for (const char* interval : {"", "AdTime=0\r\n", "AdTime=-3\r\n"}) {
        BreakStation st;
        const QByteArray ini = QByteArray("[VideoAd]\r\nAdPlay=2\r\nAdTimeCount=12\r\n") + interval;
        st.settings(ini);
        st.addAd(QStringLiteral("a"));
        st.load();
        st.advanceSeconds(3600);
        EXPECT_EQ(st.breaks, 0) << interval;
        EXPECT_EQ(st.programme().pauses, 0) << interval;
        EXPECT_EQ(st.pf.readFile(QStringLiteral("Settings.ini")).toUtf8(), ini) << interval;
    }
}

// The programme that a break finds stopped, pauses or ended stays so: play() would start it again from its start.
TEST(VideoAdBreaks, OnlyARunningProgrammeIsResumed)
{
    struct Case {
        const char* what;
        std::function<void(FakeMediaPlayer&)> set;
        int state;
    } cases[] = {
        {"playing", [](FakeMediaPlayer&) {}, psPlaying},
        {"stopped", [](FakeMediaPlayer& p) { p.stop(); }, psStopped},
        {"pauses", [](FakeMediaPlayer& p) { p.pause(); }, psPaused},
        {"ended", [](FakeMediaPlayer& p) { p.finish(); }, psMediaEnded},
    };
    for (const Case& c : cases) {
        BreakStation st;
        st.settings("[VideoAd]\r\nAdPlay=1\r\nAdTime=1\r\n");
        st.addAd(QStringLiteral("a"));
        st.load();
        c.set(st.programme());
        const int playsBefore = st.programme().plays;
        st.advanceSeconds(60);
        st.finishAd();
        EXPECT_FALSE(st.b->inBreak()) << c.what;
        EXPECT_EQ(st.programme().playState(), c.state) << c.what;
        EXPECT_EQ(st.programme().plays - playsBefore, c.state == psPlaying ? 1 : 0) << c.what;
    }
}

// An end report that arrives outside a break starts nothing over the running programme.
TEST(VideoAdBreaks, AnEndReportOutsideABreakIsIgnored)
{
    BreakStation st;
    st.settings(kOneMinuteTwoAds);
    st.addAd(QStringLiteral("a"));
    st.load();
    st.b->NextAd();
    EXPECT_TRUE(st.played().isEmpty());
    EXPECT_EQ(st.programme().pauses, 0);
    EXPECT_EQ(st.stored("LastIndex"), QString());
}

TEST(VideoAdBreaks, TheOutputGoingAwayEndsARunningBreak)
{
    BreakStation st;
    st.settings(kOneMinuteTwoAds);
    st.addAd(QStringLiteral("a"));
    st.load();
    st.advanceSeconds(60);
    ASSERT_TRUE(st.b->inBreak());
    st.b->outputGone();
    EXPECT_FALSE(st.b->inBreak());
    EXPECT_TRUE(st.b->timer1().isEnabled());
}

// A broadcast day with a break every 15 minutes: every break plays its ads and ends, and the programme comes back
// each time.
TEST(VideoAdBreaks, ADayOfBreaks)
{
    BreakStation st(/*inMemory*/ true);
    st.settings("[VideoAd]\r\nAdPlay=3\r\nAdTime=15\r\n");
    for (const char* name : {"a", "b", "c", "d"}) st.addAd(QString::fromLatin1(name));
    st.addAd(QStringLiteral("e"), QByteArray());   // an empty file among them
    st.adSeconds = 20;
    st.load();
    int resumes = 0, pauses = 0;
    st.programme().onPlayStateChange = [&](int s) {
        if (s == psPlaying) ++resumes;
        if (s == psPaused) ++pauses;
    };
    for (int minute = 0; minute < 24 * 60; ++minute) {
        st.advanceSeconds(60);
        // Between breaks the programme runs; a break never outlasts its three ads of 20 s (plus 500 ms each).
        if (!st.b->inBreak()) {
            EXPECT_EQ(st.programme().playState(), psPlaying) << minute;
            EXPECT_FALSE(st.layer) << minute;
        }
    }
    // Each break takes 15 minutes of counting plus about a minute of ads.
    EXPECT_GE(st.breaks, 24 * 60 / 17);
    EXPECT_EQ(pauses, st.breaks);
    EXPECT_EQ(resumes, st.breaks - (st.b->inBreak() ? 1 : 0));
    // Three ads per break; e is passed over where it comes up, so about a fifth of the slots play nothing.
    const int adSlots = 3 * (st.breaks - (st.b->inBreak() ? 1 : 0));
    EXPECT_GE(st.played().size(), adSlots * 4 / 5 - 1);
    EXPECT_FALSE(st.played().contains(QStringLiteral("e")));
}

} // namespace
