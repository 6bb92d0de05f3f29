// The control window's switches and menu entries of the two movie-ad rotations, at start-up and from the menu.
#include "core/frmMid.h"
#include "core/output/frmPlayer.h"
#include "core/output/twips_geometry.h"
#include "core/station_fixture.h"
#include "flash_ad_fixture.h"
#include "overlays/frmFlashAdSett.h"
#include "overlays/frmLeftSideAdSett.h"
#include "overlays/overlay_window.h"
#include <QAction>
#include <QCoreApplication>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

// Builds one ini line "LastPath=<absolute path of Media/kind/category in the fake station>" ending
// in a newline, so it can follow a section header. For example, kind "FlashAd" with category
// "Cars" names the fake path of Media/FlashAd/Cars.
QByteArray lastPath(FakePlatform& fp, const char* kind, const char* category)
{
    return "LastPath=" + fp.path(QStringLiteral("Media/%1/%2").arg(kind, category)).toUtf8() + "\n";
}

TEST_F(StationTest, FlashAdOnAtStartRunsTheRotationInTheHiddenDialog)
{
    makeCategory(fake, "Media/FlashAd/Cars", {"a.swf"});
    // With Show=True at start-up, the settings dialog is loaded but left hidden and runs the
    // rotation, while the overlay window is shown.
    frmMid& m = load(kPlain + "[FlashAd]\nShow=True\n" + lastPath(fake, "FlashAd", "Cars"));
    EXPECT_TRUE(m.m_FlashAd);
    EXPECT_TRUE(m.mnu("mnuShowFlashAd")->isChecked());
    ASSERT_TRUE(Forms::isLoaded<frmFlashAdSett>());
    EXPECT_FALSE(Forms::get<frmFlashAdSett>().isVisible());
    EXPECT_TRUE(Forms::get<frmFlashAdShow>().isVisible());
    // One tick is enough for the rotation to hand the category's first file to the overlay's
    // movie.
    fake.fakeClock.advance(kTick);
    EXPECT_EQ(Forms::get<frmFlashAdShow>().Flash->movie(), fake.path("Media/FlashAd/Cars/a.swf"));
}

TEST_F(StationTest, FlashAdSwitch)
{
    makeCategory(fake, "Media/FlashAd/Cars", {"a.swf", "b.swf"});
    frmMid& m = load(kPlain + "[FlashAd]\n" + lastPath(fake, "FlashAd", "Cars"));
    // Without Show=True, start-up loads no overlay.
    EXPECT_FALSE(Forms::isLoaded<frmFlashAdShow>());

    // The switch both starts the rotation and stores Show=True in the settings.
    m.click("mnuShowFlashAd");
    EXPECT_TRUE(Forms::get<frmFlashAdShow>().isVisible());
    frmFlashAdSett& d = Forms::get<frmFlashAdSett>();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.rotation().running());
    EXPECT_EQ(stored("FlashAd", "Show"), "True");
    fake.fakeClock.advance(kTick);
    EXPECT_EQ(d.File().FileName(), "a.swf");

    // Off hides the dialog even while the operator has it open, and the rotation stops with the overlay gone.
    m.click("mnuFlashAd");
    EXPECT_TRUE(d.isVisible());
    m.click("mnuShowFlashAd");
    EXPECT_FALSE(d.isVisible());
    // Switching off hides the dialog but keeps it loaded, so its category and place in the list
    // survive.
    EXPECT_TRUE(Forms::isLoaded<frmFlashAdSett>());
    EXPECT_FALSE(d.rotation().running());
    EXPECT_FALSE(Forms::isLoaded<frmFlashAdShow>());
    // Ten seconds without the overlay show that no later rotation step brings it back while the
    // switch is off.
    fake.fakeClock.advance(10s);
    EXPECT_FALSE(Forms::isLoaded<frmFlashAdShow>());

    // On again: a fresh overlay without a movie, which the rotation fills with the next ad.
    m.click("mnuShowFlashAd");
    fake.fakeClock.advance(kTick);
    // b.swf, not a.swf: the rotation's place in the list outlives the off period.
    EXPECT_EQ(Forms::get<frmFlashAdShow>().Flash->movie(), fake.path("Media/FlashAd/Cars/b.swf"));
}

TEST_F(StationTest, LeftSideAdAtStart)
{
    makeCategory(fake, "Media/LeftSideAd/Shop", {"a.swf"});
    // [Output] Show=True loads the output window, whose side panel is then laid out at the stored
    // Width in twips.
    frmMid& m = load(kPlain + "[Output]\nShow=True\n[LeftSideAd]\nShow=True\nWidth=2800\n" +
                     lastPath(fake, "LeftSideAd", "Shop"));
    EXPECT_TRUE(m.m_LeftSideAd);
    frmPlayer& out = Forms::get<frmPlayer>();
    EXPECT_FALSE(out.PicSide->isHidden());
    // The 15-twip tolerance allows one pixel of rounding, since 3000 twips lay out as 200 pixels.
    EXPECT_NEAR(tw::Width(out.PicSide), 2800, 15);
    frmLeftSideAdSett& d = Forms::get<frmLeftSideAdSett>();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.rotation().running());
    fake.fakeClock.advance(kTick);
    EXPECT_EQ(out.FlashSideAd->movie(), fake.path("Media/LeftSideAd/Shop/a.swf"));
    // Shown and hidden at once at start-up: the preview never gets a movie, so no movie page is started for it.
    QCoreApplication::processEvents();
    fake.fakeClock.advance(kTick);
    // FakeMovie records every movie it is given, so an empty list means the preview was never
    // handed one.
    EXPECT_TRUE(static_cast<FakeMovie&>(*d.FlashPreview).movies.isEmpty());

    Forms::unloadAll();
    // Reloaded with the side ad off and no LastPath, the panel stays hidden and the dialog is
    // never loaded.
    frmMid& off = load(kPlain + "[Output]\nShow=True\n[LeftSideAd]\nShow=False\n");
    EXPECT_FALSE(off.m_LeftSideAd);
    EXPECT_TRUE(Forms::get<frmPlayer>().PicSide->isHidden());
    EXPECT_FALSE(Forms::isLoaded<frmLeftSideAdSett>());
}

TEST_F(StationTest, LeftSideAdSwitchKeepsRotatingWhileOffAndGoesOnWhenOn)
{
    makeMovieCategory(fake, "Media/LeftSideAd/Shop", {"a.swf", "b.swf", "c.swf"});   // 4 s each
    frmMid& m = load(kPlain + "[Output]\nShow=True\n[LeftSideAd]\nWidth=2600\n" +
                     lastPath(fake, "LeftSideAd", "Shop"));
    frmPlayer& out = Forms::get<frmPlayer>();
    // mnuLeftsideAd toggles the side ad. Going on stores Show=True and shows the panel at the
    // stored 2600 twips.
    m.click("mnuLeftsideAd");
    EXPECT_EQ(stored("LeftSideAd", "Show"), "True");
    EXPECT_FALSE(out.PicSide->isHidden());
    EXPECT_NEAR(tw::Width(out.PicSide), 2600, 15);
    frmLeftSideAdSett& d = Forms::get<frmLeftSideAdSett>();
    EXPECT_TRUE(d.rotation().running());
    fake.fakeClock.advance(kTick);
    EXPECT_EQ(d.File().FileName(), "a.swf");

    m.click("mnuLeftsideAd");
    EXPECT_TRUE(out.PicSide->isHidden());
    // With the panel hidden, the player's view spans the whole output window.
    EXPECT_NEAR(tw::Width(out.Player->view()), tw::Width(&out), 15);
    EXPECT_TRUE(d.rotation().running());   // the rotation goes on, off air
    fake.fakeClock.advance(4s);
    EXPECT_EQ(d.File().FileName(), "b.swf");
    EXPECT_EQ(out.FlashSideAd->movie(), fake.path("Media/LeftSideAd/Shop/b.swf"));   // handed over all the same

    m.click("mnuLeftsideAd");              // on again: no fresh start from the first ad
    fake.fakeClock.advance(kTick);
    // One tick after switching back on, b is still the selected file, so switching on does not
    // reset the list.
    EXPECT_EQ(d.File().FileName(), "b.swf");
    EXPECT_EQ(out.FlashSideAd->movie(), fake.path("Media/LeftSideAd/Shop/b.swf"));
}

TEST_F(StationTest, MenuEntriesOpenTheRotationDialogs)
{
    // kPlain holds no ad sections, so only the menu entries make the dialogs visible.
    frmMid& m = load(kPlain);
    m.click("mnuFlashAd");
    EXPECT_TRUE(Forms::get<frmFlashAdSett>().isVisible());
    m.click("mnuLeftsideAdsettings");
    EXPECT_TRUE(Forms::get<frmLeftSideAdSett>().isVisible());
}

} // namespace
