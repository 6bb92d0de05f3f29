#include "flash_ad_fixture.h"
#include "overlays/flash_ad_rotation.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

// The rotation over a movie standing in for the Flash-ad window's, on the fake clock. Each hand-over is recorded
// with the frame the outgoing movie stood at.
class FlashAdRotation : public ::testing::Test {
protected:
    FakePlatform fp;
    std::unique_ptr<ClockMovie> window = std::make_unique<ClockMovie>(fp.fakeClock);
    bool windowLoaded = true;
    QStringList captions;
    struct Handover {
        QString from, to;
        int fromFrame;
        qint64 atMicros;
    };
    std::vector<Handover> handovers;
    std::function<void()> duringShow;   // what happens while the window takes the ad (a message box...)

    AdRotation rotation{AdRotation::Context{
        fp.fakeClock,
        [this]() -> MovieControl* { return windowLoaded ? window.get() : nullptr; },
        [this](const QString& path) {
            handovers.push_back({window->name(), path.section(QLatin1Char('/'), -1), window->currentFrame(),
                                 fp.fakeClock.elapsedMicros()});
            window->setMovie(path);
            if (duringShow) duringShow();
        },
        [this](const QString& c) { captions << c; },
        {}}};

    QStringList shown() const
    {
        QStringList s;
        for (const auto& h : handovers) s << h.to;
        return s;
    }
    void start(const QString& folder)
    {
        rotation.File.SetPath(fp.path(folder));
        rotation.setRunning(true);
    }
};

TEST_F(FlashAdRotation, RotatesThroughTheCategoryAtTheLastThreeFramesAndWraps)
{
    makeCategory(fp, "Media/FlashAd/Cars", {"b.swf", "A.swf", "c.swf"});
    window->ads["A.swf"] = {100, 25};
    window->ads["b.swf"] = {60, 12};
    window->ads["c.swf"] = {250, 30};
    start("Media/FlashAd/Cars");
    fp.fakeClock.advance(30s);

    ASSERT_GE(handovers.size(), 5u);
    EXPECT_EQ(shown().mid(0, 5), (QStringList{"A.swf", "b.swf", "c.swf", "A.swf", "b.swf"}));
    // The window starts without a movie, so the first ad comes at the first tick.
    EXPECT_EQ(handovers[0].atMicros, kTick.count());
    for (size_t i = 1; i < 5; ++i) {
        const int total = window->ads[handovers[i].from].total;
        // Moved on at the first tick that found the counter within three frames of the total.
        EXPECT_EQ(handovers[i].fromFrame, total - 3) << i;
        const auto& prev = handovers[i - 1];
        const double fps = window->ads[handovers[i].from].fps;
        const qint64 endAt = prev.atMicros + qint64(std::ceil((total - 3) / fps * 1e6));
        EXPECT_GE(handovers[i].atMicros, endAt) << i;
        EXPECT_LT(handovers[i].atMicros, endAt + kTick.count()) << i;
    }
    EXPECT_EQ(rotation.m_Path, fp.path("Media/FlashAd/Cars/") + rotation.File.FileName());
}

TEST_F(FlashAdRotation, FrameCounterCaptionFollowsTheWindow)
{
    makeCategory(fp, "Media/FlashAd/Cars", {"a.swf"});
    window->ads["a.swf"] = {250, 25};
    start("Media/FlashAd/Cars");
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(captions.last(), "0 Of 0");   // the first step sees the empty window
    fp.fakeClock.advanceMs(1000);
    EXPECT_EQ(captions.last(), "25 Of 250");
    const auto shownSoFar = captions.size();
    fp.fakeClock.advance(kTick);            // the same frame again: the caption is not set again
    EXPECT_EQ(captions.size(), shownSoFar);
}

// Ads of three frames or fewer are at their end from their first frame on. Taken at its word that rule loads a new
// ad at every tick, 64 times a second; every ad stays on air a second instead.
TEST_F(FlashAdRotation, ShortAdsStayOnAirForASecond)
{
    makeCategory(fp, "Media/FlashAd/Short", {"one.swf", "three.swf", "two.swf"});
    window->ads["one.swf"] = {1, 12};
    window->ads["two.swf"] = {2, 12};
    window->ads["three.swf"] = {3, 25};
    start("Media/FlashAd/Short");
    fp.fakeClock.advance(10s);
    EXPECT_EQ(shown().mid(0, 4), (QStringList{"one.swf", "three.swf", "two.swf", "one.swf"}));
    EXPECT_GE(rotation.loads(), 9);
    EXPECT_LE(rotation.loads(), 10);
    for (size_t i = 1; i < handovers.size(); ++i)
        EXPECT_GE(handovers[i].atMicros - handovers[i - 1].atMicros, AdRotation::kMinOnAirMicros) << i;
}

// The second's minimum leaves ads that reach their end the ordinary way alone.
TEST_F(FlashAdRotation, MinimumDoesNotDelayAnAdLongerThanASecond)
{
    makeCategory(fp, "Media/FlashAd/Cars", {"a.swf", "b.swf"});
    window->ads["a.swf"] = {30, 25};   // at its end after 1.08 s
    start("Media/FlashAd/Cars");
    fp.fakeClock.advance(2s);
    ASSERT_EQ(shown(), (QStringList{"a.swf", "b.swf"}));
    EXPECT_EQ(handovers[1].fromFrame, 27);
}

// An ad that shows no frames (a file the movie control cannot play) would be at its end at every tick, and a
// category of nothing else would be reloaded without end. It plays its second, is then passed over, and the
// window is not given it again until the list is read again.
TEST_F(FlashAdRotation, UnplayableAdsArePassedOver)
{
    struct Case {
        const char* name;
        QStringList files;
        QStringList dead;
        QStringList firstShown;
        int maxLoadsInAMinute;
    } cases[] = {
        {"one dead among good", {"a.swf", "dead.swf", "z.swf"}, {"dead.swf"},
         {"a.swf", "dead.swf", "z.swf", "a.swf", "z.swf", "a.swf"}, 35},
        {"only dead ads", {"x.swf", "y.swf"}, {"x.swf", "y.swf"}, {"x.swf", "y.swf"}, 2},
        {"one dead ad", {"x.swf"}, {"x.swf"}, {"x.swf"}, 1},
    };
    for (const auto& c : cases) {
        FakePlatform local;
        ClockMovie movie(local.fakeClock);
        QStringList shownNames;
        AdRotation r{AdRotation::Context{local.fakeClock, [&]() -> MovieControl* { return &movie; },
                                         [&](const QString& p) {
                                             movie.setMovie(p);
                                             shownNames << movie.name();
                                         },
                                         {},
                                         {}}};
        for (const QString& d : c.dead) movie.ads[d] = {0, 0};
        for (const QString& f : c.files)
            if (!c.dead.contains(f)) movie.ads[f] = {50, 25};
        r.File.SetPath(makeCategory(local, "Media/FlashAd/Cat", c.files));
        r.setRunning(true);
        local.fakeClock.advance(60s);
        EXPECT_EQ(shownNames.mid(0, c.firstShown.size()), c.firstShown) << c.name;
        EXPECT_LE(r.loads(), c.maxLoadsInAMinute) << c.name;
        EXPECT_EQ(r.unplayable().size(), c.dead.size()) << c.name;

        // Reading the list again (an import into the category) gives the dead ads another chance.
        const int before = r.loads();
        r.File.Refresh();
        EXPECT_TRUE(r.unplayable().isEmpty()) << c.name;
        local.fakeClock.advance(3s);
        EXPECT_GT(r.loads(), before) << c.name;
    }
}

// The time each ad of a two-ad category (a.swf, b.swf) stayed on air, hand-over to hand-over, over a minute of the
// fake clock, with the window's movie set up as given.
std::vector<qint64> onAirTimes(const std::function<void(ClockMovie&)>& setUp)
{
    FakePlatform local;
    ClockMovie movie(local.fakeClock);
    movie.knowsRate = true;
    setUp(movie);
    std::vector<qint64> at;
    AdRotation r{AdRotation::Context{local.fakeClock, [&]() -> MovieControl* { return &movie; },
                                     [&](const QString& p) {
                                         movie.setMovie(p);
                                         at.push_back(local.fakeClock.elapsedMicros());
                                     },
                                     {},
                                     {}}};
    r.File.SetPath(makeCategory(local, "Media/FlashAd/Cat", {"a.swf", "b.swf"}));
    r.setRunning(true);
    local.fakeClock.advance(60s);
    std::vector<qint64> times;
    for (size_t i = 1; i < at.size(); ++i) times.push_back(at[i] - at[i - 1]);
    return times;
}

std::vector<qint64> onAirTimes(const ClockMovie::Ad& ad, std::chrono::milliseconds fetchEvery, bool reportsEnds)
{
    return onAirTimes([&](ClockMovie& m) {
        m.ads["a.swf"] = m.ads["b.swf"] = ad;
        m.reportsEnds = reportsEnds;
        m.fetchEvery = fetchEvery;
    });
}

// Under load the page fetches the frame counters seldom: the frames near an ad's end, or its wrapping round, may
// never be seen. The ends the movie reports are counted, so every ad stays on air its own length, to the tick
// (the first tick at or after its end), and never less than the second.
TEST(FlashAdRotationTiming, AdsReadLateStayOnAirForTheirOwnLength)
{
    struct {
        const char* name;
        ClockMovie::Ad ad;
        int fetchEveryMs;
        qint64 onAirMicros;
    } cases[] = {
        {"4 s, counters every 700 ms", {48, 12}, 700, 4000000},
        {"6 s, counters every 1.9 s", {72, 12}, 1900, 6000000},
        {"1.3 s at 30 fps, counters every 450 ms", {39, 30}, 450, 84 * kTick.count()},
        {"2 s, counters fresh", {50, 25}, 0, 2000000},
        {"half a second, counters every 300 ms", {6, 12}, 300, AdRotation::kMinOnAirMicros},
    };
    for (const auto& c : cases) {
        const auto times = onAirTimes(c.ad, std::chrono::milliseconds(c.fetchEveryMs), true);
        ASSERT_GE(times.size(), 8u) << c.name;
        for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], c.onAirMicros) << c.name << ", ad " << i;
    }
}

// A movie that reports no ends: its counter going backwards tells that it wrapped round, at the first fetch after
// its end. A still picture's counters (no rate) still end it within three frames of its end.
TEST(FlashAdRotationTiming, CounterGoingBackwardsEndsAnAdThatReportsNoEnds)
{
    const ClockMovie::Ad ad{48, 12};   // 4 s
    const auto times = onAirTimes(ad, 700ms, false);
    ASSERT_GE(times.size(), 8u);
    for (size_t i = 0; i < times.size(); ++i) {
        EXPECT_GE(times[i], 4000000) << i;
        EXPECT_LE(times[i], 4700000 + kTick.count()) << i;
    }
}

// Right after a hand-over the counters may still be the ad before's, near its end: the new ad's counter starting
// from 0 is no wrap round, whether the two ads are of one length or not.
TEST(FlashAdRotationTiming, CountersLeftOverFromTheAdBeforeDoNotEndTheNext)
{
    struct {
        const char* name;
        ClockMovie::Ad a, b;
    } cases[] = {{"same length", {48, 12}, {48, 12}}, {"other lengths", {48, 12}, {72, 12}}};
    for (const auto& c : cases) {
        const auto times = onAirTimes([&](ClockMovie& m) {
            m.ads["a.swf"] = c.a;
            m.ads["b.swf"] = c.b;
            m.staleFor = 100ms;
        });
        ASSERT_GE(times.size(), 6u) << c.name;
        for (size_t i = 0; i < times.size(); ++i) {
            const ClockMovie::Ad& ad = i % 2 ? c.b : c.a;
            EXPECT_GE(times[i], qint64(ad.total / ad.fps * 1e6)) << c.name << ", ad " << i;
        }
    }
}

// A movie that says it cannot play is passed over at the next step, without its second, named once on standard
// error, and not handed over again until the list is read again.
TEST_F(FlashAdRotation, FailedMovieIsPassedOverAtOnceAndNamedOnce)
{
    makeCategory(fp, "Media/FlashAd/Cars", {"a.swf", "bad.swf", "c.swf"});
    window->ads["a.swf"] = window->ads["c.swf"] = {24, 12};   // 2 s
    ::testing::internal::CaptureStderr();
    start("Media/FlashAd/Cars");
    fp.fakeClock.advance(2s);
    ASSERT_EQ(shown(), (QStringList{"a.swf", "bad.swf"}));
    window->fail("the page cannot load it");   // a quarter of a second after it was handed over
    const qint64 failedAt = fp.fakeClock.elapsedMicros();
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(shown(), (QStringList{"a.swf", "bad.swf", "c.swf"}));
    EXPECT_EQ(handovers[2].atMicros, failedAt + kTick.count());
    EXPECT_TRUE(rotation.unplayable().contains("bad.swf"));
    fp.fakeClock.advance(20s);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown().count("bad.swf"), 1);
    EXPECT_EQ(QString::fromStdString(err).count("bad.swf"), 1) << err;
    EXPECT_NE(err.find("the page cannot load it"), std::string::npos) << err;
}

TEST_F(FlashAdRotation, EmptyCategoryLoadsNothingUntilAnAdIsImported)
{
    QDir().mkpath(fp.path("Media/FlashAd/Empty"));
    fp.writeFile("Media/FlashAd/Empty/notes.txt", "not an ad");
    start("Media/FlashAd/Empty");
    fp.fakeClock.advance(5s);
    EXPECT_EQ(rotation.loads(), 0);
    EXPECT_TRUE(window->movies.isEmpty());

    fp.writeFile("Media/FlashAd/Empty/new.SWF", "FWS");
    rotation.File.Refresh();
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(shown(), QStringList{"new.SWF"});
}

// A movie that stops before its last three frames never reaches its end, and a movie may forge what it reports:
// whatever its counters say, an ad is on the screen no longer than its length as its file gives it (or a ceiling
// when the file gives none) and a margin. Then the rotation moves on, and the ad is named once however often it
// comes round. An honest ad of the same length is not cut short.
class StuckAd : public FlashAdRotation, public ::testing::WithParamInterface<bool> {};

TEST_P(StuckAd, LeavesAfterItsLengthAndIsNamedOnce)
{
    const bool fileGivesLength = GetParam();
    const qint64 longest = fileGivesLength ? 4'000'000 + 1'000'000 + 2'000'000 : AdRotation::kNoLengthMicros;
    makeCategory(fp, "Media/FlashAd/Cars", {"a.swf", "b.swf"});
    window->ads["a.swf"] = {100, 25, 40};   // 4 s, but it stops on frame 40
    window->ads["b.swf"] = {100, 25};
    window->fileGivesLength = fileGivesLength;
    ::testing::internal::CaptureStderr();
    start("Media/FlashAd/Cars");
    fp.fakeClock.advance(std::chrono::microseconds(3 * longest + 20'000'000));
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_GE(handovers.size(), 4u) << shown().join(' ').toStdString();
    EXPECT_EQ(shown().mid(0, 4), (QStringList{"a.swf", "b.swf", "a.swf", "b.swf"}));
    // On the screen from its first tick: it leaves at the first tick past its longest.
    const qint64 stayed = handovers[1].atMicros - handovers[0].atMicros;
    EXPECT_GE(stayed, longest);
    EXPECT_LE(stayed, longest + 2 * kTick.count());
    // The honest ad that follows gets its whole length.
    const qint64 honest = handovers[2].atMicros - handovers[1].atMicros;
    EXPECT_GE(honest, 4'000'000 - 3 * 40'000);
    EXPECT_LT(honest, longest);
    EXPECT_EQ(QString::fromStdString(err).count("a.swf stayed on the screen past its length"), 1) << err;
    EXPECT_EQ(QString::fromStdString(err).count("b.swf"), 0) << err;
}

// Only the time the stuck ad is seen drawing counts: while its movie's process is gone and comes back (ten seconds
// here), it is not on the screen, and an honest ad would not lose that time either.
TEST_F(FlashAdRotation, StuckAdsTimeStandsWhileItsMovieDrawsNothing)
{
    makeCategory(fp, "Media/FlashAd/Cars", {"a.swf", "b.swf"});
    window->ads["a.swf"] = {100, 25, 40};   // 4 s, but it stops on frame 40
    window->fileGivesLength = true;
    const qint64 longest = 4'000'000 + 1'000'000 + 2'000'000;
    start("Media/FlashAd/Cars");
    fp.fakeClock.advance(2s);
    window->loading = true;   // its process died: it draws nothing until it is back
    fp.fakeClock.advance(10s);
    window->loading = false;
    fp.fakeClock.advance(std::chrono::microseconds(longest - 2'000'000 - 100'000));
    EXPECT_EQ(shown(), QStringList{"a.swf"});
    fp.fakeClock.advance(200ms);
    EXPECT_EQ(shown(), (QStringList{"a.swf", "b.swf"}));
}

INSTANTIATE_TEST_SUITE_P(FileLength, StuckAd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FromTheFile" : "NoneGiven"; });

// A stuck ad on air when another category is picked stays until it leaves; switched off and on, the rotation starts
// with a fresh window, which has no movie.
TEST_F(FlashAdRotation, StuckAdStaysUntilItLeavesOrTheWindowIsLoadedAfresh)
{
    makeCategory(fp, "Media/FlashAd/Cars", {"a.swf", "b.swf"});
    makeCategory(fp, "Media/FlashAd/Food", {"f.swf"});
    window->ads["a.swf"] = {100, 25, 40};
    start("Media/FlashAd/Cars");
    fp.fakeClock.advance(10s);
    EXPECT_EQ(shown(), QStringList{"a.swf"});

    rotation.File.SetPath(fp.path("Media/FlashAd/Food"));
    fp.fakeClock.advance(10s);
    EXPECT_EQ(shown(), QStringList{"a.swf"});

    // Switched off: the window is unloaded and the timer stops. On: a fresh window without a movie.
    rotation.setRunning(false);
    windowLoaded = false;
    fp.fakeClock.advance(5s);
    EXPECT_EQ(rotation.loads(), 1);
    window = std::make_unique<ClockMovie>(fp.fakeClock);
    windowLoaded = true;
    rotation.setRunning(true);
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(window->names(), QStringList{"f.swf"});
}

TEST_F(FlashAdRotation, NewCategoryStartsAfterTheAdOnAirHasEnded)
{
    makeCategory(fp, "Media/FlashAd/Cars", {"a.swf", "b.swf"});
    makeCategory(fp, "Media/FlashAd/Food", {"f1.swf", "f2.swf"});
    start("Media/FlashAd/Cars");
    fp.fakeClock.advanceMs(1000);                       // a.swf at frame 24 of 100
    rotation.File.SetPath(fp.path("Media/FlashAd/Food"));
    EXPECT_EQ(rotation.File.ListIndex(), -1);
    fp.fakeClock.advanceMs(2000);
    EXPECT_EQ(shown(), QStringList{"a.swf"});            // plays on to its end
    fp.fakeClock.advanceMs(1000);
    EXPECT_EQ(shown(), (QStringList{"a.swf", "f1.swf"}));
    EXPECT_EQ(handovers.back().fromFrame, 97);
}

TEST_F(FlashAdRotation, SwitchedOffItStandsStillAndGoesOnWithTheNextAd)
{
    makeCategory(fp, "Media/FlashAd/Cars", {"a.swf", "b.swf", "c.swf"});
    start("Media/FlashAd/Cars");
    fp.fakeClock.advance(5s);                           // a, then b
    ASSERT_EQ(shown(), (QStringList{"a.swf", "b.swf"}));
    rotation.setRunning(false);
    windowLoaded = false;
    fp.fakeClock.advance(60s);
    EXPECT_EQ(rotation.loads(), 2);
    EXPECT_EQ(fp.fakeClock.enabledTimers(), 0);

    window = std::make_unique<ClockMovie>(fp.fakeClock);
    windowLoaded = true;
    rotation.setRunning(true);
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(shown(), (QStringList{"a.swf", "b.swf", "c.swf"}));
}

// Telling the operator about an ad (a modal message box) lets the timers run on underneath: a step that came in
// then would hand over another ad, and another message box, inside the first.
TEST_F(FlashAdRotation, NoStepRunsWhileAnAdIsBeingShown)
{
    makeCategory(fp, "Media/FlashAd/Cars", {"a.swf", "b.swf"});
    window->ads["a.swf"] = {0, 0};                      // files the reader complains about
    window->ads["b.swf"] = {0, 0};
    int depth = 0, deepest = 0;
    duringShow = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        fp.fakeClock.advance(10s);                      // the operator reads the message
        --depth;
    };
    start("Media/FlashAd/Cars");
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(rotation.loads(), 1);
}

TEST_F(FlashAdRotation, DeletedAdLeavesTheListAndTheRotationGoesOn)
{
    makeCategory(fp, "Media/FlashAd/Cars", {"a.swf", "b.swf", "c.swf"});
    start("Media/FlashAd/Cars");
    fp.fakeClock.advance(kTick);
    ASSERT_EQ(rotation.File.FileName(), "a.swf");
    ASSERT_TRUE(QFile::remove(fp.path("Media/FlashAd/Cars/b.swf")));
    rotation.File.Refresh();
    EXPECT_EQ(rotation.File.FileName(), "a.swf");
    fp.fakeClock.advance(4s);
    EXPECT_EQ(shown(), (QStringList{"a.swf", "c.swf"}));
}

} // namespace

namespace {

// An ad's time on air counts from its first frame on the screen. A movie that takes a while to load (a busy machine,
// a cold page) reports its frames late: counted from the hand-over, the last three frames of the ad (and more for a
// longer load) would be cut off. Ads of 1, 2 and 3 s at 12 fps, each up on the screen the given time after it was
// handed over: the next comes at the first tick at or after the ad's own length, counted from its first frame.
TEST(FlashAdRotationTiming, AdsWhoseFirstFrameComesLateKeepTheirLength)
{
    for (const int lateMs : {0, 300, 700, 1500}) {
        FakePlatform local;
        ClockMovie movie(local.fakeClock);
        movie.knowsRate = movie.reportsEnds = true;
        movie.firstFrameAfter = std::chrono::milliseconds(lateMs);
        movie.ads["a.swf"] = {12, 12};
        movie.ads["b.swf"] = {24, 12};
        movie.ads["c.swf"] = {36, 12};
        std::vector<qint64> at;
        AdRotation r{AdRotation::Context{local.fakeClock, [&]() -> MovieControl* { return &movie; },
                                         [&](const QString& p) {
                                             movie.setMovie(p);
                                             at.push_back(local.fakeClock.elapsedMicros());
                                         },
                                         {},
                                         {}}};
        r.File.SetPath(makeCategory(local, "Media/FlashAd/Cat", {"a.swf", "b.swf", "c.swf"}));
        r.setRunning(true);
        local.fakeClock.advance(30s);
        ASSERT_GE(at.size(), 7u) << lateMs;
        for (size_t i = 0; i + 1 < at.size(); ++i) {
            const qint64 length = qint64(i % 3 + 1) * 1000000;
            const qint64 onAir = at[i + 1] - (at[i] + lateMs * 1000);
            EXPECT_GE(onAir, length) << "first frame " << lateMs << " ms late, ad " << i;
            // Seen drawing at a tick, and ended at a tick: two ticks at most beyond its length.
            EXPECT_LE(onAir, length + 2 * kTick.count()) << "first frame " << lateMs << " ms late, ad " << i;
        }
    }
}

// An ad that fails while it loads (it never puts a frame up) is passed over at the next step; one that shows no
// frames and never fails is given up a second after its hand-over, as before; neither waits for a first frame.
TEST(FlashAdRotationTiming, AdThatNeverDrawsIsPassedOver)
{
    FakePlatform local;
    ClockMovie movie(local.fakeClock);
    movie.knowsRate = movie.reportsEnds = true;
    movie.firstFrameAfter = 1h;
    movie.ads["a.swf"] = {24, 12};
    movie.ads["b.swf"] = {0, 0};
    QStringList shown;
    std::vector<qint64> at;
    AdRotation r{AdRotation::Context{local.fakeClock, [&]() -> MovieControl* { return &movie; },
                                     [&](const QString& p) {
                                         movie.setMovie(p);
                                         shown << movie.name();
                                         at.push_back(local.fakeClock.elapsedMicros());
                                     },
                                     {},
                                     {}}};
    r.File.SetPath(makeCategory(local, "Media/FlashAd/Cat", {"a.swf", "b.swf"}));
    ::testing::internal::CaptureStderr();
    r.setRunning(true);
    local.fakeClock.advance(kTick + 400ms);
    movie.fail("the page gave up on it");
    local.fakeClock.advance(kTick);
    ASSERT_EQ(shown, (QStringList{"a.swf", "b.swf"}));
    EXPECT_EQ(r.unplayable().size(), 1);
    local.fakeClock.advance(10s);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, (QStringList{"a.swf", "b.swf"}));
    EXPECT_EQ(r.unplayable().size(), 2) << "b shows no frames";
    EXPECT_NE(err.find("b.swf cannot be played (it shows no frames)"), std::string::npos) << err;
}

} // namespace
