#include "flash_ad_fixture.h"
#include "overlays/left_side_ad_rotation.h"
#include <gtest/gtest.h>
#include <memory>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

// The side-ad rotation over a stand-in for the output window's side panel and the dialog's preview movie. The ads
// are movies of their own length: a 2 s, b 3 s, c 1 s.
class LeftSideAdRotationTest : public ::testing::Test {
protected:
    FakePlatform fp;
    ClockMovie preview{fp.fakeClock};
    std::unique_ptr<ClockMovie> panel = std::make_unique<ClockMovie>(fp.fakeClock);
    bool outputLoaded = true;
    bool switchedOn = true;
    bool dialogShown = false;
    int showAsked = 0;
    QString caption;

    LeftSideAdRotation rotation{LeftSideAdRotation::Context{
        fp.fakeClock,
        [this]() -> MovieControl* { return &preview; },
        [this]() -> MovieControl* { return outputLoaded ? panel.get() : nullptr; },
        [this] {
            ++showAsked;
            return switchedOn;
        },
        [this](const QString& c) { caption = c; },
        [this] { return dialogShown; }}};

    void SetUp() override
    {
        makeMovieCategory(fp, "Media/LeftSideAd/Shop", {"a.swf"}, 50, 25);
        makeMovieCategory(fp, "Media/LeftSideAd/Shop", {"b.swf"}, 36, 12);
        makeMovieCategory(fp, "Media/LeftSideAd/Shop", {"c.swf"}, 25, 25);
        panel->ads["a.swf"] = {50, 25};
        panel->ads["b.swf"] = {36, 12};
        panel->ads["c.swf"] = {25, 25};
        panel->reportsEnds = panel->knowsRate = true;
    }
    void start()
    {
        rotation.File.SetPath(fp.path("Media/LeftSideAd/Shop"));
        rotation.setRunning(true);
    }
};

// Every ad the rotation selects reaches the panel, which plays each for its own length; the panel is given each ad
// once, when it comes (giving it the movie it shows would only risk a restart).
TEST_F(LeftSideAdRotationTest, PanelPlaysEachAdForItsOwnLength)
{
    start();
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(panel->names(), QStringList{"a.swf"});
    fp.fakeClock.advance(2s - kTick);
    EXPECT_EQ(panel->names(), QStringList{"a.swf"});
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(panel->names(), (QStringList{"a.swf", "b.swf"}));
    fp.fakeClock.advance(4s);
    EXPECT_EQ(panel->names(), (QStringList{"a.swf", "b.swf", "c.swf", "a.swf"}));
    EXPECT_GT(showAsked, 300);                        // the switch is asked at every step
}

// The preview plays only while the dialog is on the screen, and then the ad on air; hidden, it plays nothing.
TEST_F(LeftSideAdRotationTest, PreviewPlaysOnlyWhileTheDialogIsShown)
{
    start();
    fp.fakeClock.advance(3s);                         // a, then b
    EXPECT_TRUE(preview.movies.isEmpty());
    dialogShown = true;
    rotation.showInPreview();
    EXPECT_EQ(preview.name(), "b.swf");
    fp.fakeClock.advance(3s);                         // c comes while it is shown
    EXPECT_EQ(preview.names(), (QStringList{"b.swf", "c.swf"}));
    dialogShown = false;
    rotation.showInPreview();
    EXPECT_EQ(preview.movie(), "");
    fp.fakeClock.advance(10s);
    EXPECT_EQ(preview.movie(), "");
    EXPECT_EQ(panel->names().mid(0, 5), (QStringList{"a.swf", "b.swf", "c.swf", "a.swf", "b.swf"}));
}

// Switched off, the panel is no longer kept on the ad on air but still gets each new ad; the rotation keeps its
// place by its own clock from the ads' headers. On again, nothing restarts from the first ad.
TEST_F(LeftSideAdRotationTest, SwitchedOffTheRotationKeepsItsPlaceByItsOwnClock)
{
    start();
    fp.fakeClock.advance(kTick);
    const qint64 aAt = fp.fakeClock.elapsedMicros();
    switchedOn = false;
    panel->setMovie("");                              // something else cleared the panel
    fp.fakeClock.advance(1s);
    EXPECT_EQ(panel->movie(), "");                    // no longer kept on the ad on air
    fp.fakeClock.advance(1s - kTick);
    EXPECT_EQ(rotation.File.FileName(), "a.swf");
    fp.fakeClock.advance(kTick);                      // a's two seconds are up: b comes, handed over all the same
    EXPECT_EQ(fp.fakeClock.elapsedMicros() - aAt, 2000000);
    EXPECT_EQ(panel->name(), "b.swf");
    panel->setMovie("");
    switchedOn = true;
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(panel->name(), "b.swf");                // kept on the ad on air again, and b goes on
    EXPECT_EQ(rotation.File.FileName(), "b.swf");
}

TEST_F(LeftSideAdRotationTest, WithoutTheOutputWindowTheRotationGoesOnByItsOwnClock)
{
    outputLoaded = false;
    start();
    fp.fakeClock.advance(2500ms);
    EXPECT_EQ(rotation.File.FileName(), "b.swf");
    EXPECT_TRUE(panel->movies.isEmpty());
    EXPECT_TRUE(preview.movies.isEmpty());
    outputLoaded = true;                              // the output window comes back, its panel empty
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(panel->name(), "b.swf");
}

TEST_F(LeftSideAdRotationTest, ShortAndUnplayableAdsDoNotFloodThePanel)
{
    panel->ads["a.swf"] = {0, 0};
    panel->ads["b.swf"] = {1, 12};
    panel->ads["c.swf"] = {0, 0};
    start();
    fp.fakeClock.advance(60s);
    // a and c are tried once each; b then stays, handed over again once a second at most.
    EXPECT_EQ(panel->names().mid(0, 4), (QStringList{"a.swf", "b.swf", "c.swf", "b.swf"}));
    EXPECT_LE(rotation.loads(), 61);

    // Off air the headers judge: a file that is no movie shows no frames there either.
    FakePlatform local;
    ClockMovie panel2(local.fakeClock);
    LeftSideAdRotation offAir{LeftSideAdRotation::Context{
        local.fakeClock, [] { return nullptr; }, [&]() -> MovieControl* { return &panel2; }, [] { return false; },
        {}, [] { return false; }}};
    makeCategory(local, "Media/LeftSideAd/Odd", {"a.swf", "c.swf"});
    offAir.File.SetPath(makeMovieCategory(local, "Media/LeftSideAd/Odd", {"b.swf"}, 1, 12));
    offAir.setRunning(true);
    local.fakeClock.advance(60s);
    EXPECT_EQ(panel2.names().mid(0, 4), (QStringList{"a.swf", "b.swf", "c.swf", "b.swf"}));
    EXPECT_EQ(offAir.unplayable().size(), 2);
    EXPECT_LE(offAir.loads(), 61);
}

} // namespace
