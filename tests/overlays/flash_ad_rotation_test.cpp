#include "flash_ad_fixture.h"
#include "overlays/flash_ad_rotation.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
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

// A movie that stops before its last three frames never reaches its end: it stays on air, also after another
// category is picked, until the Flash-ad window is loaded afresh (switched off and on), which has no movie.
TEST_F(FlashAdRotation, StuckAdStaysUntilTheWindowIsLoadedAfresh)
{
    makeCategory(fp, "Media/FlashAd/Cars", {"a.swf", "b.swf"});
    makeCategory(fp, "Media/FlashAd/Food", {"f.swf"});
    window->ads["a.swf"] = {100, 25, 40};
    start("Media/FlashAd/Cars");
    fp.fakeClock.advance(60s);
    EXPECT_EQ(shown(), QStringList{"a.swf"});

    rotation.File.SetPath(fp.path("Media/FlashAd/Food"));
    fp.fakeClock.advance(60s);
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
