// The Flash-ad dialog over the fake platform: its load, the rotation into the real Flash-ad overlay window, the
// category and ad operations with their questions, the sliders and the transparency box.
#include "core/output/twips_geometry.h"
#include "core/store/store.h"
#include "flash_ad_fixture.h"
#include "listcontrol/mc_listbox.h"
#include "overlays/frmFlashAdSett.h"
#include "overlays/overlay_window.h"
#include "platform/forms.h"
#include "platform/qt/controls_slider.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

class FlashAdDialog : public ::testing::Test {
protected:
    FakePlatform fp;

    void settings(const QByteArray& ini) { fp.writeFile("Settings.ini", ini); }
    QString stored(const char* key)
    {
        OpenSettings();
        return IniSett().ReadValue("FlashAd", QString::fromLatin1(key), QString());
    }
    frmFlashAdSett& dialog() { return Forms::get<frmFlashAdSett>(); }
    FakeMovie& window() { return static_cast<FakeMovie&>(*Forms::get<frmFlashAdShow>().Flash); }
    QString onAir() { return window().movie().section('/', -1); }
    QString ad(const char* category, const char* name)
    {
        return fp.path(QStringLiteral("Media/FlashAd/%1/%2").arg(category, name));
    }
    void pickCategory(McListBox* list, const QString& name)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i) == name) list->setListIndex(i);
        ASSERT_EQ(list->Text(), name);
    }
    // Cars holds a.swf and b.swf; the Flash ad is on and Cars was chosen last.
    void carsOnAir(const QByteArray& more = {})
    {
        makeCategory(fp, "Media/FlashAd/Cars", {"a.swf", "b.swf"});
        makeCategory(fp, "Media/FlashAd/Food", {"f.swf"});
        settings("[FlashAd]\nShow=True\nLastPath=" + fp.path("Media/FlashAd/Cars").toUtf8() + "\n" + more);
    }
};

TEST_F(FlashAdDialog, LoadRestoresTheStoredSettingsAndRunsOnlyOnExactlyTrue)
{
    struct {
        const char* show;
        bool runs;
    } cases[] = {{"True", true}, {"true", false}, {"False", false}, {"", false}};
    for (const auto& c : cases) {
        makeCategory(fp, "Media/FlashAd/Cars", {"a.swf"});
        settings(QByteArray("[FlashAd]\nHeight=3000\nWidth=4500\nShowLogo=1\nShow=") + c.show +
                 "\nLastPath=" + fp.path("Media/FlashAd/Cars").toUtf8() + "\n");
        frmFlashAdSett& d = dialog();
        EXPECT_EQ(d.rotation().running(), c.runs) << c.show;
        EXPECT_EQ(d.sldHeight->Value(), 3000);
        EXPECT_EQ(d.SlidWidth->Value(), 4500);
        EXPECT_TRUE(d.chkShowLogo->isChecked());
        EXPECT_EQ(d.File().Path(), fp.path("Media/FlashAd/Cars"));
        EXPECT_EQ(d.FolderList->Path(), fp.path("Media/FlashAd/"));
        EXPECT_EQ(d.FolderList->ListCount(), 1);
        EXPECT_EQ(d.windowTitle(), "Flash Ad settings");
        EXPECT_EQ(d.lblFlashFrm->text(), "Preview");
        // Loading the dialog neither loads the overlay nor writes the values it read.
        EXPECT_FALSE(Forms::isLoaded<frmFlashAdShow>());
        Forms::unloadAll();
    }
}

TEST_F(FlashAdDialog, RotationLoadsEachAdIntoTheOverlayNearItsEnd)
{
    carsOnAir();
    frmFlashAdSett& d = dialog();
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(window().movie(), ad("Cars", "a.swf"));
    EXPECT_EQ(d.m_Path(), ad("Cars", "a.swf"));
    EXPECT_TRUE(Forms::get<frmFlashAdShow>().isTransparent());
    EXPECT_EQ(d.lblFlashFrm->text(), "0 Of 0");

    window().setFrames(96, 100);
    fp.fakeClock.advance(2s);
    EXPECT_EQ(onAir(), "a.swf");
    EXPECT_EQ(d.lblFlashFrm->text(), "96 Of 100");
    window().setFrames(97, 100);
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(onAir(), "b.swf");
    window().setFrames(99, 100);
    fp.fakeClock.advance(2s);
    EXPECT_EQ(onAir(), "a.swf");
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
}

// The header reader tells the operator about a file it cannot read each time the file is loaded. An empty ad was
// loaded (and told) once a tick, then, with the second on air, once a second; it is now told once, in a notice
// that waits for no one, and then passed over.
TEST_F(FlashAdDialog, AnUnreadableAdIsToldOnce)
{
    fp.writeFile("Media/FlashAd/Broken/empty.swf");
    settings("[FlashAd]\nShow=True\nLastPath=" + fp.path("Media/FlashAd/Broken").toUtf8() + "\n");
    dialog();
    fp.fakeClock.advance(30s);
    EXPECT_EQ(fp.fakeDialogs.noticeTexts(), QStringList{"Could not create mapping object."});
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
    EXPECT_EQ(window().movies.size(), 1);
}

TEST_F(FlashAdDialog, ACategoryClickIsStoredAndTakesOverAfterTheAdOnAir)
{
    carsOnAir();
    frmFlashAdSett& d = dialog();
    fp.fakeClock.advance(kTick);
    window().setFrames(10, 100);
    pickCategory(d.FolderList, "Food");
    d.FolderList_Click();
    EXPECT_EQ(stored("LastPath"), fp.path("Media/FlashAd/Food"));
    EXPECT_EQ(d.File().ListIndex(), -1);
    fp.fakeClock.advance(5s);
    EXPECT_EQ(onAir(), "a.swf");
    window().setFrames(97, 100);
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(onAir(), "f.swf");
}

// A stored category is followed only inside the Flash-ad library: the list it names is the one "Delete theame"
// deletes from.
TEST_F(FlashAdDialog, AStoredFolderOutsideTheLibraryIsNotFollowed)
{
    const QStringList outside = {fp.path("Elsewhere"), fp.path("Media/FlashAd/Cars/.."), fp.path("Media/FlashAd"),
                                 "/tmp", fp.path("Media/Logo/Cars")};
    makeCategory(fp, "Elsewhere", {"x.swf"});
    makeCategory(fp, "Media/Logo/Cars", {"l.swf"});
    for (const QString& path : outside) {
        settings("[FlashAd]\nShow=True\nLastPath=" + path.toUtf8() + "\n");
        EXPECT_EQ(dialog().File().ListCount(), 0) << path.toStdString();
        Forms::unloadAll();
    }
}

// The question names the ad on air at the press, and Yes deletes that ad even when the rotation moved on while the
// question was open. Deleting the ad on air brings the next one on at once: the window keeps no movie whose file
// is gone, and the rotation goes on.
// A station moved or copied elsewhere keeps the absolute LastPath of its old place: the category of that name in this
// station's library is taken. Without one the overlay stays off the air (no empty box) until a category is picked,
// and standard error says so once.
TEST_F(FlashAdDialog, AStoredCategoryIsTakenByItsNameInThisLibrary)
{
    struct {
        const char* lastPath;
        bool found;
    } cases[] = {{"/old/station/Media/FlashAd/Cars", true},
                 {"/srv/copy/Media/FlashAd/Cars/", true},
                 {"C:\\Merivon\\Media\\FlashAd\\Cars\\", true},   // written on Windows
                 {"D:\\Station\\media\\flashad\\Cars", true},
                 {"/old/station/Media/FlashAd/Trucks", false},
                 {"C:\\Merivon\\Media\\FlashAd\\Trucks", false}};
    for (const auto& c : cases) {
        carsOnAir();
        settings(QByteArray("[FlashAd]\nShow=True\nLastPath=") + c.lastPath + "\n");
        Forms::get<frmFlashAdShow>().show();   // start-up shows the overlay before it loads the dialog
        ::testing::internal::CaptureStderr();
        frmFlashAdSett& d = dialog();
        fp.fakeClock.advance(kTick);
        const std::string said = ::testing::internal::GetCapturedStderr();
        frmFlashAdShow& w = Forms::get<frmFlashAdShow>();
        EXPECT_EQ(w.isVisible(), c.found) << c.lastPath;
        EXPECT_EQ(said.find("Trucks") != std::string::npos, !c.found) << said;
        if (c.found) {
            EXPECT_EQ(onAir(), "a.swf");
        } else {
            EXPECT_EQ(window().movie(), "");
            // Picking a category puts the overlay back on the air with its ads.
            pickCategory(d.FolderList, "Food");
            d.FolderList_Click();
            fp.fakeClock.advance(kTick);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(onAir(), "f.swf");
        }
        Forms::unloadAll();
    }
}

TEST_F(FlashAdDialog, DeleteTheameDeletesTheAdItNames)
{
    struct {
        const char* name;
        bool stepsUnderTheQuestion;
        MsgAnswer answer;
        QStringList left;
        const char* onAirAfter;
    } cases[] = {
        {"rotation steps to b while asked", true, MsgAnswer::Yes, {"b.swf", "c.swf"}, "b.swf"},
        {"a on air when answered", false, MsgAnswer::Yes, {"b.swf", "c.swf"}, "b.swf"},
        {"answered No", true, MsgAnswer::No, {"a.swf", "b.swf", "c.swf"}, "b.swf"},
    };
    for (const auto& c : cases) {
        makeCategory(fp, "Media/FlashAd/Cars", {"a.swf", "b.swf", "c.swf"});
        settings("[FlashAd]\nShow=True\nLastPath=" + fp.path("Media/FlashAd/Cars").toUtf8() + "\n");
        frmFlashAdSett& d = dialog();
        fp.fakeClock.advance(kTick);
        ASSERT_EQ(onAir(), "a.swf") << c.name;
        fp.fakeDialogs.asked.clear();
        fp.fakeDialogs.whileOpen = [&] {
            if (!c.stepsUnderTheQuestion) return;
            window().setFrames(97, 100);
            fp.fakeClock.advance(2s);
        };
        fp.fakeDialogs.answers = {c.answer};
        d.btnDelete_Click();
        fp.fakeDialogs.whileOpen = nullptr;
        ASSERT_EQ(fp.fakeDialogs.asked.size(), 1u) << c.name;
        EXPECT_EQ(fp.fakeDialogs.asked[0].text, "Are You Sure you wnat to Delete this Ad?\n\na.swf") << c.name;
        EXPECT_EQ(fp.fakeDialogs.asked[0].title, "Delete logo");
        EXPECT_EQ(QDir(fp.path("Media/FlashAd/Cars")).entryList(QDir::Files), c.left) << c.name;
        EXPECT_EQ(onAir(), c.onAirAfter) << c.name;
        EXPECT_TRUE(d.rotation().running()) << c.name;
        Forms::unloadAll();
        QDir(fp.path("Media/FlashAd/Cars")).removeRecursively();
    }
}

// The last ad of the category deleted: the window shows nothing (not the deleted movie looping on), and the first
// ad imported into the category comes on at the next step.
TEST_F(FlashAdDialog, DeletingTheLastAdLeavesTheWindowShowingNothingUntilAnAdIsThere)
{
    for (const bool running : {true, false}) {
        makeCategory(fp, "Media/FlashAd/Food", {"f.swf"});
        settings("[FlashAd]\nShow=True\nLastPath=" + fp.path("Media/FlashAd/Food").toUtf8() + "\n");
        frmFlashAdSett& d = dialog();
        frmFlashAdShow& w = Forms::get<frmFlashAdShow>();
        w.show();
        fp.fakeClock.advance(kTick);
        ASSERT_EQ(onAir(), "f.swf");
        d.rotation().setRunning(running);
        fp.fakeDialogs.answers = {MsgAnswer::Yes};
        d.btnDelete_Click();
        EXPECT_FALSE(QFileInfo::exists(ad("Food", "f.swf")));
        EXPECT_EQ(window().movie(), "") << running;
        EXPECT_TRUE(w.showsNothing()) << running;
        fp.fakeClock.advance(3s);
        EXPECT_EQ(window().movie(), "") << "no ad to show: nothing comes back on";
        EXPECT_FALSE(w.isVisible()) << "nothing of the window reaches the screen";

        if (running) {
            const QString source = fp.writeFile("Downloads/g.swf", "FWS new");
            pickCategory(d.FolderList, "Food");
            fp.fakeDialogs.texts = {source};
            d.btnLoad_Click();
            fp.fakeClock.advance(kTick);
            EXPECT_EQ(onAir(), "g.swf");
            EXPECT_TRUE(w.isVisible()) << "back on the air with its ad";
        }
        Forms::unloadAll();
        QDir(fp.path("Media/FlashAd")).removeRecursively();
    }
}

TEST_F(FlashAdDialog, DeleteTheameWithNoAdOnAirAsksNothing)
{
    carsOnAir();
    frmFlashAdSett& d = dialog();
    d.btnDelete_Click();
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
    EXPECT_EQ(QDir(fp.path("Media/FlashAd/Cars")).entryList(QDir::Files).size(), 2);
}

TEST_F(FlashAdDialog, CategoryOperations)
{
    carsOnAir();
    frmFlashAdSett& d = dialog();

    fp.fakeDialogs.texts = {"News"};
    d.vkCommand3_Click();
    EXPECT_TRUE(QDir(fp.path("Media/FlashAd/News")).exists());
    EXPECT_EQ(d.FolderList->ListCount(), 3);

    fp.fakeDialogs.texts = {"../Escape"};
    d.vkCommand3_Click();
    EXPECT_FALSE(QDir(fp.path("Media/Escape")).exists());
    EXPECT_EQ(fp.fakeDialogs.messages().size(), 1);

    pickCategory(d.FolderList, "Food");
    fp.fakeDialogs.answers = {MsgAnswer::No};
    d.vkCommand2_Click();
    EXPECT_TRUE(QDir(fp.path("Media/FlashAd/Food")).exists());
    EXPECT_TRUE(d.rotation().running());
    fp.fakeDialogs.answers = {MsgAnswer::Yes};
    d.vkCommand2_Click();
    EXPECT_FALSE(QDir(fp.path("Media/FlashAd/Food")).exists());
    EXPECT_FALSE(d.rotation().running());
    EXPECT_EQ(fp.fakeDialogs.asked.back().title, "DELETE");
    EXPECT_EQ(d.FolderList->ListCount(), 2);
}

// Deleting the category of the ad on air takes the ad off (the window shows nothing): its file is gone. Deleting
// another category leaves the ad on air where it is.
TEST_F(FlashAdDialog, DeletingTheCategoryOnAirTakesItsAdOff)
{
    carsOnAir();
    frmFlashAdSett& d = dialog();
    fp.fakeClock.advance(100ms);
    ASSERT_EQ(onAir(), "a.swf");
    pickCategory(d.FolderList, "Food");
    fp.fakeDialogs.answers = {MsgAnswer::Yes};
    d.vkCommand2_Click();
    EXPECT_FALSE(QDir(fp.path("Media/FlashAd/Food")).exists());
    EXPECT_EQ(onAir(), "a.swf");

    pickCategory(d.FolderList, "Cars");
    fp.fakeDialogs.answers = {MsgAnswer::Yes};
    d.vkCommand2_Click();
    EXPECT_FALSE(QDir(fp.path("Media/FlashAd/Cars")).exists());
    EXPECT_EQ(window().movie(), QString());
    EXPECT_FALSE(d.rotation().running());
    fp.fakeClock.advance(5s);
    EXPECT_EQ(window().movie(), QString());
}

TEST_F(FlashAdDialog, ImportAddsTheAdToTheRotatingCategory)
{
    carsOnAir();
    frmFlashAdSett& d = dialog();
    pickCategory(d.FolderList, "Cars");
    const QString source = fp.writeFile("Downloads/c.swf", "FWS new");
    fp.fakeDialogs.texts = {source};
    d.btnLoad_Click();
    EXPECT_EQ(fp.readFile("Media/FlashAd/Cars/c.swf"), "FWS new");
    EXPECT_EQ(d.File().ListCount(), 3);
    EXPECT_EQ(fp.fakeDialogs.asked.back().title, "Load flash Ad file");
    // Cancelled: nothing.
    d.btnLoad_Click();
    EXPECT_EQ(d.File().ListCount(), 3);
}

TEST_F(FlashAdDialog, ClosingOnlyHidesAndTheRotationGoesOn)
{
    carsOnAir();
    frmFlashAdSett& d = dialog();
    d.show();
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(Forms::unload<frmFlashAdSett>());
    EXPECT_TRUE(Forms::isLoaded<frmFlashAdSett>());
    fp.fakeClock.advance(kTick);
    EXPECT_EQ(onAir(), "a.swf");
}

TEST_F(FlashAdDialog, SlidersStoreAndSizeTheOverlayTransparentSwitches)
{
    carsOnAir("Height=2500\nWidth=3500\n");
    frmFlashAdSett& d = dialog();
    d.sldHeight->SetValue(3000);
    EXPECT_EQ(stored("Height"), "3000");
    frmFlashAdShow& w = Forms::get<frmFlashAdShow>();
    EXPECT_NEAR(tw::Height(&w), 3000, 15);
    EXPECT_NEAR(tw::Width(&w), 3500, 15);
    d.SlidWidth->SetValue(4000);
    EXPECT_EQ(stored("Width"), "4000");
    EXPECT_NEAR(tw::Width(&w), 4000, 15);

    d.chkTransparent->click();
    EXPECT_EQ(d.chkTransparent->isChecked(), w.isTransparent());
    d.chkTransparent->click();
    EXPECT_EQ(d.chkTransparent->isChecked(), w.isTransparent());
    d.chkShowLogo->click();
    EXPECT_EQ(stored("ShowLogo"), d.chkShowLogo->isChecked() ? "1" : "0");
}

} // namespace
