// The control window's menu entries open their dialogs whole and in front, also dialogs that start-up loaded hidden;
// the web-feed dialog's close box in the client area unloads it; a movie ad switched on from the menu stays off the
// air while its stored category is missing.
#include "ads/frmAdSett.h"
#include "core/playlist/frmPlaylist.h"
#include "overlays/frmFlashAdSett.h"
#include "overlays/frmLeftSideAdSett.h"
#include "overlays/overlay_sett.h"
#include "overlays/overlay_window.h"
#include "station_fixture.h"
#include "webfeed/frmPageSettings.h"
#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace station;
using namespace station::testing;

namespace {

QMdiSubWindow* frameOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

TEST_F(StationTest, AMenuEntryShowsItsDialogWholeAndInFront)
{
    // Start-up loads the movie-ad dialogs and the crawler dialog hidden, for their rotations live in them.
    frmMid& m = load(kPlain + "[FlashAd]\nShow=True\n[LeftSideAd]\nShow=True\n[AdSettings]\nShow=True\n");
    ASSERT_TRUE(Forms::isLoaded<frmFlashAdSett>() && Forms::isLoaded<frmLeftSideAdSett>());
    ASSERT_FALSE(Forms::get<frmFlashAdSett>().isVisible());
    struct {
        const char* menu;
        QWidget* (*dialog)();
    } cases[] = {
        {"mnuFlashAd", []() -> QWidget* { return &Forms::get<frmFlashAdSett>(); }},
        {"mnuLeftsideAdsettings", []() -> QWidget* { return &Forms::get<frmLeftSideAdSett>(); }},
        {"mnuScorlAsSettings", []() -> QWidget* { return &Forms::get<frmAdSett>(); }},
        {"mnuFlashLogo", []() -> QWidget* { return &Forms::get<frmLogoSett>(); }},
        {"mnuPlayList", []() -> QWidget* { return &Forms::get<frmPlaylist>(); }},
        // Chosen again while another dialog stands over it: it comes to the front.
        {"mnuFlashAd", []() -> QWidget* { return &Forms::get<frmFlashAdSett>(); }},
    };
    for (const auto& c : cases) {
        m.mnu(QString::fromLatin1(c.menu))->trigger();
        QWidget* d = c.dialog();
        QMdiSubWindow* sub = frameOf(d);
        ASSERT_NE(sub, nullptr) << c.menu;
        EXPECT_TRUE(d->isVisible()) << c.menu;
        EXPECT_EQ(m.mdiArea->activeSubWindow(), sub) << c.menu;
        EXPECT_EQ(m.mdiArea->subWindowList(QMdiArea::StackingOrder).last(), sub) << c.menu;
    }
    // The movie-ad dialogs are designed at 640 by 420 pixels.
    for (QWidget* d : {static_cast<QWidget*>(&Forms::get<frmFlashAdSett>()),
                       static_cast<QWidget*>(&Forms::get<frmLeftSideAdSett>())}) {
        EXPECT_EQ(d->size(), QSize(640, 420)) << d->objectName().toStdString();
        EXPECT_GE(frameOf(d)->height(), 420) << d->objectName().toStdString();
    }
}

TEST_F(StationTest, TheWebFeedDialogsCloseBoxUnloadsIt)
{
    frmMid& m = load(kPlain);
    m.mnu(QStringLiteral("mnuWebfeedSetttings"))->trigger();
    ASSERT_TRUE(Forms::isLoaded<frmPageSettings>());
    QMdiSubWindow* sub = frameOf(&Forms::get<frmPageSettings>());
    ASSERT_NE(sub, nullptr);
    sub->close();   // the frame's close box
    EXPECT_FALSE(Forms::isLoaded<frmPageSettings>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m.mdiArea->subWindowList().contains(sub));
}

// The Flash ad switched on from the menu while its stored category is missing: the overlay stays hidden instead of
// standing on air as an empty box, also when its dialog was loaded before.
TEST_F(StationTest, AMovieAdWithoutItsCategoryStaysOffTheAirWhenSwitchedOn)
{
    frmMid& m = load(kPlain + "[FlashAd]\nShow=False\nLastPath=/elsewhere/Media/FlashAd/Gone\n");
    fake.writeFile(QStringLiteral("Media/FlashAd/Here/a.swf"), "FWS");
    ::testing::internal::CaptureStderr();
    m.mnu(QStringLiteral("mnuFlashAd"))->trigger();   // the dialog is loaded before the ad is switched on
    m.mnu(QStringLiteral("mnuShowFlashAd"))->trigger();
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(Forms::isLoaded<frmFlashAdShow>());
    EXPECT_FALSE(Forms::get<frmFlashAdShow>().isVisible());
    EXPECT_NE(said.find("Gone"), std::string::npos) << said;
}

} // namespace
