#include "flash_ad_fixture.h"
#include "overlays/left_side_ad_rotation.h"
#include <gtest/gtest.h>
#include <memory>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

// The side-ad rotation over its preview movie and a stand-in for the output window's side panel.
class LeftSideAdRotationTest : public ::testing::Test {
protected:
    FakePlatform fp;
    ClockMovie preview{fp.fakeClock};
    std::unique_ptr<ClockMovie> panel = std::make_unique<ClockMovie>(fp.fakeClock);
    bool outputLoaded = true;
    bool switchedOn = true;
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
        [this](const QString& c) { caption = c; }}};

    void start()
    {
        rotation.File.SetPath(makeCategory(fp, "Media/LeftSideAd/Shop", {"a.swf", "b.swf", "c.swf"}));
        rotation.setRunning(true);
    }
};

TEST_F(LeftSideAdRotationTest, PanelShowsThePreviewsAdWhichRotatesAtTheLastThreeFrames)
{
    preview.ads["a.swf"] = {50, 25};   // at its end after 1.88 s
    preview.ads["b.swf"] = {75, 25};   // 2.88 s
    preview.ads["c.swf"] = {25, 25};   // 0.88 s, held for the second
    start();
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(preview.names(), QStringList{"a.swf"});
    EXPECT_EQ(panel->names(), QStringList{"a.swf"});
    fp.fakeClock.advanceMs(1900);
    EXPECT_EQ(preview.names(), (QStringList{"a.swf", "b.swf"}));
    EXPECT_EQ(caption, "47 Of 50");                   // counted before the step moved on
    fp.fakeClock.advance(5s);
    EXPECT_EQ(preview.names(), (QStringList{"a.swf", "b.swf", "c.swf", "a.swf"}));
    // The panel was given each ad once, when it came: giving it the movie it shows would only risk a restart.
    EXPECT_EQ(panel->names(), preview.names());
    EXPECT_GT(showAsked, 300);                        // the switch is asked at every step
}

TEST_F(LeftSideAdRotationTest, SwitchedOffThePanelGetsOnlyEachNewAdAndOnAgainNothingRestarts)
{
    start();
    fp.fakeClock.advance(kTick);
    switchedOn = false;
    panel->setMovie("");                              // something else cleared the panel
    fp.fakeClock.advance(2s);
    EXPECT_EQ(panel->movie(), "");                    // no longer kept equal to the preview
    fp.fakeClock.advance(2s);                         // b comes: handed over all the same
    EXPECT_EQ(panel->name(), "b.swf");
    panel->setMovie("");
    switchedOn = true;
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(panel->name(), "b.swf");                // kept equal again, and b goes on: no fresh start at a
    EXPECT_EQ(preview.names(), (QStringList{"a.swf", "b.swf"}));
}

TEST_F(LeftSideAdRotationTest, WithoutTheOutputWindowOnlyThePreviewPlays)
{
    outputLoaded = false;
    start();
    fp.fakeClock.advance(5s);
    EXPECT_EQ(preview.names(), (QStringList{"a.swf", "b.swf"}));
    EXPECT_TRUE(panel->movies.isEmpty());
    outputLoaded = true;                              // the output window comes back, its panel empty
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(panel->name(), "b.swf");
}

TEST_F(LeftSideAdRotationTest, ShortAndUnplayableAdsDoNotFloodThePanel)
{
    preview.ads["a.swf"] = {0, 0};
    preview.ads["b.swf"] = {1, 12};
    preview.ads["c.swf"] = {0, 0};
    start();
    fp.fakeClock.advance(60s);
    // a and c are tried once each; b then stays, handed over again once a second at most.
    EXPECT_EQ(preview.names().mid(0, 4), (QStringList{"a.swf", "b.swf", "c.swf", "b.swf"}));
    EXPECT_LE(rotation.loads(), 61);
    EXPECT_EQ(panel->names(), (QStringList{"a.swf", "b.swf", "c.swf", "b.swf"}));
}

} // namespace
