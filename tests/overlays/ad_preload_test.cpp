// The movie-ad rotation readies the next ad out of sight while the one on air plays (MovieControl::preload), so that
// the change at an ad's end comes on time whatever the next ad's load costs; and the ad readied is always the one
// that will really come next.
#include "flash_ad_fixture.h"
#include "overlays/flash_ad_rotation.h"
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

// The rotation over a movie that readies ads, each taking `loadMs` to put its first frame up (on air or readied).
struct ReadyingRotation {
    explicit ReadyingRotation(std::chrono::milliseconds load)
    {
        movie.canPreload = true;
        movie.knowsRate = movie.reportsEnds = movie.fileGivesLength = true;
        movie.firstFrameAfter = load;
        movie.ads["a.swf"] = {12, 12};
        movie.ads["b.swf"] = {24, 12};
        movie.ads["c.swf"] = {36, 12};
    }
    void start(const QStringList& names = {"a.swf", "b.swf", "c.swf"})
    {
        rotation.File.SetPath(makeMovieCategory(fp, "Media/FlashAd/Cat", names, 12, 12));
        rotation.setRunning(true);
    }
    FakePlatform fp;
    ClockMovie movie{fp.fakeClock};
    QStringList shown;
    std::vector<qint64> at;
    AdRotation rotation{AdRotation::Context{fp.fakeClock, [this]() -> MovieControl* { return &movie; },
                                            [this](const QString& p) {
                                                // What was readied when the ad was handed over.
                                                readiedAtHandover << movie.preloaded();
                                                movie.setMovie(p);
                                                shown << movie.name();
                                                at.push_back(fp.fakeClock.elapsedMicros());
                                            },
                                            {},
                                            {}}};
    QStringList readiedAtHandover;
};

QString nameOf(const QString& path) { return path.section(QLatin1Char('/'), -1); }

// However long an ad takes to load, once readied it comes on the moment the one before ends: each ad is on air its
// own length from hand-over to hand-over (from the second on: the first had nothing before it to be readied under),
// and what was readied at each hand-over was the very ad handed over.
TEST(AdPreload, ReadiedAdsComeOnAtTheEndOfTheOneBeforeWhateverTheirLoadCosts)
{
    for (const int loadMs : {0, 300, 900}) {
        ReadyingRotation r(std::chrono::milliseconds{loadMs});
        r.start();
        r.fp.fakeClock.advance(30s);
        ASSERT_GE(r.at.size(), 8u) << loadMs;
        for (size_t i = 1; i + 1 < r.at.size(); ++i) {
            const qint64 length = qint64(i % 3 + 1) * 1000000;
            const qint64 onAir = r.at[i + 1] - r.at[i];
            EXPECT_GE(onAir, length) << "load " << loadMs << " ms, ad " << i;
            EXPECT_LE(onAir, length + 2 * kTick.count()) << "load " << loadMs << " ms, ad " << i;
            EXPECT_EQ(nameOf(r.readiedAtHandover[i]), r.shown[i]) << "load " << loadMs << " ms, ad " << i;
        }
    }
}

// A player starved of the processor plays its ads slower than their rate: each still leaves the air at its own
// length, counted from when it showed, while its frames still move.
TEST(AdPreload, AdsOfASlowPlayerLeaveAtTheirOwnLength)
{
    for (const double pace : {1.0, 0.8, 0.6}) {
        ReadyingRotation r(300ms);
        r.movie.playsAt = pace;
        r.start();
        r.fp.fakeClock.advance(30s);
        ASSERT_GE(r.at.size(), 8u) << pace;
        for (size_t i = 1; i + 1 < r.at.size(); ++i) {
            const qint64 length = qint64(i % 3 + 1) * 1000000;
            EXPECT_GE(r.at[i + 1] - r.at[i], length) << "pace " << pace << ", ad " << i;
            EXPECT_LE(r.at[i + 1] - r.at[i], length + 2 * kTick.count()) << "pace " << pace << ", ad " << i;
        }
    }
}

// The next ad is readied only once the ad on air shows: before that it would take the processor from its start.
TEST(AdPreload, NothingIsReadiedBeforeTheAdOnAirShows)
{
    ReadyingRotation r(500ms);
    r.start();
    r.fp.fakeClock.advance(kTick + 400ms);
    ASSERT_EQ(r.shown, QStringList{"a.swf"});
    EXPECT_TRUE(r.movie.preloaded().isEmpty());
    r.fp.fakeClock.advance(200ms);
    EXPECT_EQ(nameOf(r.movie.preloaded()), "b.swf");
}

// An ad readied that cannot be played is passed over and named once, and never reaches the air; the one after it is
// readied in its place. The list read again gives it another chance, and it is passed over again, unnamed.
TEST(AdPreload, ReadiedAdThatFailsIsPassedOverWithoutReachingTheAir)
{
    ReadyingRotation r(0ms);
    ::testing::internal::CaptureStderr();
    r.start();
    r.fp.fakeClock.advance(kTick * 3);
    ASSERT_EQ(nameOf(r.movie.preloaded()), "b.swf");
    r.movie.failPreload("the player cannot load it");
    r.fp.fakeClock.advance(kTick);
    EXPECT_EQ(nameOf(r.movie.preloaded()), "c.swf");
    EXPECT_TRUE(r.rotation.unplayable().contains("b.swf"));
    r.fp.fakeClock.advance(10s);
    r.rotation.File.Refresh();
    r.fp.fakeClock.advance(10s);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.shown.contains("b.swf")) << r.shown.join(' ').toStdString();
    EXPECT_GE(r.shown.count("c.swf"), 3);
    size_t named = 0;
    for (size_t at = err.find("b.swf cannot be played"); at != std::string::npos;
         at = err.find("b.swf cannot be played", at + 1))
        ++named;
    EXPECT_EQ(named, 1u) << err;
}

// The list may change under the ad readied: an ad deleted, another imported, another category chosen. What is
// readied then is dropped for the ad that really comes next, and that one follows the ad on air.
TEST(AdPreload, ReadiedAdFollowsTheListAsItChanges)
{
    ReadyingRotation r(0ms);
    for (const char* n : {"ab.swf", "x.swf", "y.swf"}) r.movie.ads[n] = {12, 12};
    r.start();
    r.fp.fakeClock.advance(kTick * 3);
    ASSERT_EQ(r.shown, QStringList{"a.swf"});
    ASSERT_EQ(nameOf(r.movie.preloaded()), "b.swf");

    // b deleted: c is readied, and comes next.
    ASSERT_TRUE(QFile::remove(r.fp.path("Media/FlashAd/Cat/b.swf")));
    r.rotation.File.Refresh();
    r.fp.fakeClock.advance(kTick);
    EXPECT_EQ(nameOf(r.movie.preloaded()), "c.swf");
    // An ad imported between a and c: it comes next.
    TestMovie m;
    m.frames = 12;
    m.fps = 12;
    r.fp.writeFile("Media/FlashAd/Cat/ab.swf", m.bytes());
    r.rotation.File.Refresh();
    r.fp.fakeClock.advance(kTick);
    EXPECT_EQ(nameOf(r.movie.preloaded()), "ab.swf");
    r.fp.fakeClock.advance(1s);
    EXPECT_EQ(r.shown, (QStringList{"a.swf", "ab.swf"}));

    // Another category: its first ad is readied, and follows the ad on air.
    makeMovieCategory(r.fp, "Media/FlashAd/Other", {"x.swf", "y.swf"}, 12, 12);
    r.rotation.File.SetPath(r.fp.path("Media/FlashAd/Other"));
    r.fp.fakeClock.advance(kTick);
    EXPECT_EQ(r.movie.preloaded(), r.fp.path("Media/FlashAd/Other/x.swf"));
    r.fp.fakeClock.advance(2500ms);
    EXPECT_EQ(r.shown.mid(2, 2), (QStringList{"x.swf", "y.swf"}));
}

// A category of one ad: it plays on (given again, it goes on where it is), and nothing is readied beside it.
TEST(AdPreload, LoneAdReadiesNothing)
{
    ReadyingRotation r(0ms);
    r.start({"a.swf"});
    r.fp.fakeClock.advance(5s);
    EXPECT_EQ(r.shown.count("a.swf"), r.shown.size());
    EXPECT_TRUE(r.movie.preloaded().isEmpty());
    EXPECT_TRUE(r.movie.preloads.isEmpty());
}

} // namespace
