// The left-side ad dialog over the fake platform: its load, the rotation into the output window's side panel, the
// width slider and the ad and category operations.
#include "core/output/frmPlayer.h"
#include "core/output/twips_geometry.h"
#include "core/store/store.h"
#include "flash_ad_fixture.h"
#include "listcontrol/mc_listbox.h"
#include "overlays/frmLeftSideAdSett.h"
#include "platform/forms.h"
#include "platform/qt/controls_slider.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

class LeftSideAdDialog : public ::testing::Test {
protected:
    FakePlatform fp;

    void settings(const QByteArray& ini) { fp.writeFile("Settings.ini", ini); }
    QString stored(const char* key)
    {
        OpenSettings();
        return IniSett().ReadValue("LeftSideAd", QString::fromLatin1(key), QString());
    }
    frmLeftSideAdSett& dialog() { return Forms::get<frmLeftSideAdSett>(); }
    frmPlayer& output() { return Forms::get<frmPlayer>(); }
    FakeMovie& preview() { return static_cast<FakeMovie&>(*dialog().FlashPreview); }
    FakeMovie& panel() { return static_cast<FakeMovie&>(*output().FlashSideAd); }
    static QString name(const MovieControl& m) { return m.movie().section('/', -1); }
    // Shop holds a.swf, b.swf and c.swf and was chosen last; the side column is 3000 twips wide.
    void shop(const char* show)
    {
        makeMovieCategory(fp, "Media/LeftSideAd/Shop", {"a.swf", "b.swf", "c.swf"});   // 4 s each
        makeCategory(fp, "Media/LeftSideAd/Cars", {"car.swf"});
        settings(QByteArray("[LeftSideAd]\nWidth=3000\nShowLogo=0\nShow=") + show +
                 "\nLastPath=" + fp.path("Media/LeftSideAd/Shop").toUtf8() + "\n");
    }
};

TEST_F(LeftSideAdDialog, LoadSwitchedOnRestoresAndLaysOutThePanel)
{
    shop("True");
    output();
    frmLeftSideAdSett& d = dialog();
    EXPECT_TRUE(d.rotation().running());
    EXPECT_EQ(d.SlidWidth->Value(), 3000);
    EXPECT_EQ(d.sldHeight, nullptr);
    EXPECT_EQ(d.windowTitle(), "Left side Ad settings");
    EXPECT_NEAR(tw::Width(output().PicSide), 3000, 15);
    EXPECT_FALSE(output().PicSide->isHidden());
    EXPECT_EQ(d.File().ListCount(), 3);
    EXPECT_EQ(d.FolderList->ListCount(), 2);
    EXPECT_EQ(stored("Width"), "3000");   // read, not written
}

// Loaded while the side ad is off, the dialog keeps the output window as it is, but takes the stored category and
// width: switching the side ad on later shows the category chosen last at its width, not an empty panel.
TEST_F(LeftSideAdDialog, LoadSwitchedOffLeavesThePanelButKeepsTheCategory)
{
    shop("False");
    output();
    frmLeftSideAdSett& d = dialog();
    EXPECT_FALSE(d.rotation().running());
    EXPECT_TRUE(output().PicSide->isHidden());
    EXPECT_EQ(d.File().ListCount(), 3);
    EXPECT_EQ(d.SlidWidth->Value(), 3000);
    EXPECT_NEAR(tw::Width(output().PicSide), 3000, 15);

    Forms::unloadAll();
    dialog();   // without an output window
    EXPECT_FALSE(Forms::isLoaded<frmPlayer>());
}

// A station moved or copied elsewhere keeps the absolute LastPath of its old place: the category of that name in this
// station's library is taken. Without one the panel stays off the air (no empty column) and standard error says so.
TEST_F(LeftSideAdDialog, AStoredCategoryIsTakenByItsNameInThisLibrary)
{
    struct {
        const char* lastPath;
        bool found;
    } cases[] = {{"/old/station/Media/LeftSideAd/Shop", true},
                 {"/old/station/Media/LeftSideAd/Shop/", true},
                 {"C:\\Merivon\\Media\\LeftSideAd\\Shop", true},   // written on Windows
                 {"/old/station/Media/LeftSideAd/Toys", false}};
    for (const auto& c : cases) {
        shop("True");
        settings(QByteArray("[LeftSideAd]\nWidth=3000\nShow=True\nLastPath=") + c.lastPath + "\n");
        output().PicSide->show();   // start-up puts the panel on before it loads the dialog
        ::testing::internal::CaptureStderr();
        frmLeftSideAdSett& d = dialog();
        fp.fakeClock.advance(kTick);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(d.File().Path(), c.found ? fp.path("Media/LeftSideAd/Shop") : QString()) << c.lastPath;
        EXPECT_EQ(output().PicSide->isHidden(), !c.found) << c.lastPath;
        EXPECT_EQ(said.find("Toys") != std::string::npos, !c.found) << said;
        if (c.found) EXPECT_EQ(name(panel()), "a.swf");
        Forms::unloadAll();
    }
}

TEST_F(LeftSideAdDialog, PanelPlaysTheAdsInTurnAndThePreviewOnlyWhileTheDialogIsShown)
{
    shop("True");
    output();
    frmLeftSideAdSett& d = dialog();
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(name(panel()), "a.swf");
    EXPECT_EQ(d.m_Path(), fp.path("Media/LeftSideAd/Shop/a.swf"));
    EXPECT_TRUE(preview().movies.isEmpty());   // the dialog is hidden
    panel().setFrames(97, 100);
    fp.fakeClock.advance(2s);
    EXPECT_EQ(name(panel()), "b.swf");
    EXPECT_EQ(panel().movies.size(), 2);   // given each ad once

    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(name(preview()), "b.swf");   // the ad on air
    panel().setFrames(97, 100);
    fp.fakeClock.advance(2s);
    EXPECT_EQ(name(preview()), "c.swf");
    d.hide();
    EXPECT_EQ(preview().movie(), "");

    // Switched off in the store: the panel is no longer kept equal, but still gets each new ad.
    settings("[LeftSideAd]\nShow=False\n");
    panel().setMovie("");
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(panel().movie(), "");
    fp.fakeClock.advance(4s);              // c's four seconds by its header
    EXPECT_EQ(name(panel()), "a.swf");
}

TEST_F(LeftSideAdDialog, WidthSliderStoresAndResizesTheColumn)
{
    shop("True");
    output();
    frmLeftSideAdSett& d = dialog();
    d.SlidWidth->SetValue(2500);
    EXPECT_EQ(stored("Width"), "2500");
    EXPECT_NEAR(tw::Width(output().PicSide), 2500, 15);
    EXPECT_NEAR(tw::Width(output().FlashSideAd->view()), 2500, 15);
    EXPECT_EQ(d.SlidWidth->minimum(), 1000);
}

// With the side ad switched off, moving the slider laid the panel out and so showed it on air.
TEST_F(LeftSideAdDialog, WidthSliderKeepsASwitchedOffPanelHidden)
{
    shop("False");
    output();
    frmLeftSideAdSett& d = dialog();
    d.SlidWidth->SetValue(2500);
    EXPECT_EQ(stored("Width"), "2500");
    EXPECT_NEAR(tw::Width(output().PicSide), 2500, 15);
    EXPECT_TRUE(output().PicSide->isHidden());
}

TEST_F(LeftSideAdDialog, DeletingTheAdOnAirLeavesTheRotationRunning)
{
    shop("True");
    output();
    frmLeftSideAdSett& d = dialog();
    fp.fakeClock.advance(kTick);
    for (int i = 0; i < d.FolderList->ListCount(); ++i)
        if (d.FolderList->List(i) == "Shop") d.FolderList->setListIndex(i);
    fp.fakeDialogs.answers = {MsgAnswer::Yes};
    d.btnDelete_Click();
    EXPECT_FALSE(QFile::exists(fp.path("Media/LeftSideAd/Shop/a.swf")));
    EXPECT_TRUE(d.rotation().running());
    EXPECT_EQ(d.File().ListCount(), 2);
    // The next ad comes on at once in the panel.
    EXPECT_EQ(name(panel()), "b.swf");
    panel().setFrames(97, 100);
    fp.fakeClock.advance(2s);
    EXPECT_EQ(name(panel()), "c.swf");

    // Deleting a category stops it.
    fp.fakeDialogs.answers = {MsgAnswer::Yes};
    d.vkCommand2_Click();
    EXPECT_FALSE(d.rotation().running());
    EXPECT_EQ(d.FolderList->ListCount(), 1);
}

} // namespace
