// The feature switches: one table, one pattern (flag, check mark, windows, stored value).
#include "shell/feature_switches.h"
#include "core/output/frmPlayer.h"
#include "core/shared/form_extender.h"
#include "overlays/frmBreakingNews.h"
#include "overlays/overlay_sett.h"
#include "overlays/overlay_window.h"
#include "station_fixture.h"
#include "core/shared/shared.h"
#include <QAction>
#include <QImage>
#include <QCoreApplication>
#include <QPushButton>
#include <QMenu>

using namespace station;
using namespace station::testing;

namespace {

// One row of the switch table: the menu entry's object name, and the Settings.ini section and key
// its value is stored under.
struct SwitchCase {
    const char* menu;
    const char* section;
    const char* key;
};

// Printed by its menu entry: GoogleTest would otherwise print the case's bytes, pointers included, in every listing.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.menu; }

// Joins the station fixture with a SwitchCase parameter, so each table row runs as its own test.
class WiredSwitches : public StationTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(WiredSwitches, FlipFlagCheckMarkAndStoredValue)
{
    const SwitchCase& c = GetParam();
    frmMid& m = load(kPlain);
    // findSwitch looks the row up by menu name in the program's switch table; a null result fails
    // the case before any click.
    const FeatureSwitch* s = findSwitch(QString::fromLatin1(c.menu));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->section, QString::fromLatin1(c.section));
    EXPECT_EQ(s->key, QString::fromLatin1(c.key));

    // The first click is expected to set the form's flag, tick the entry and write True. The
    // second reverses all three and writes False.
    m.click(QString::fromLatin1(c.menu));
    EXPECT_TRUE(s->flag(m));
    EXPECT_TRUE(m.mnu(QString::fromLatin1(c.menu))->isChecked());
    EXPECT_EQ(stored(c.section, c.key), QStringLiteral("True"));

    m.click(QString::fromLatin1(c.menu));
    EXPECT_FALSE(s->flag(m));
    EXPECT_FALSE(m.mnu(QString::fromLatin1(c.menu))->isChecked());
    EXPECT_EQ(stored(c.section, c.key), QStringLiteral("False"));
}

// The name generator uses the menu name as the test name. Each name here is letters and digits
// only, as GoogleTest requires of test names, so a name with brackets such as mnuSWF(1) would not
// fit as it stands.
INSTANTIATE_TEST_SUITE_P(Table, WiredSwitches,
                         ::testing::Values(SwitchCase{"mnuOutputWindow", "Output", "Show"},
                                           SwitchCase{"mnuMonitor2", "Output", "Monitor2"},
                                           SwitchCase{"mnuShowCrawlersAd", "AdSettings", "Show"},
                                           SwitchCase{"mnuShowVideoAd", "VideoAd", "Show"},
                                           SwitchCase{"mnuShowLogo", "logo", "Show"},
                                           SwitchCase{"mnuShowClock", "Clock", "Show"},
                                           SwitchCase{"mnuShowStiker", "Stiker", "Show"},
                                           SwitchCase{"mnuBreakingNewsShow", "BreakingNews", "Show"}),
                         [](const auto& info) { return std::string(info.param.menu); });

TEST_F(StationTest, ShowOutputShowsAndUnloadsThenPlacesAgain)
{
    frmMid& m = load(kPlain);
    m.click(QStringLiteral("mnuOutputWindow"));
    ASSERT_TRUE(Forms::isLoaded<frmPlayer>());
    // A QPointer turns null once the first window is destroyed, so the comparison after the unload
    // never reads a dangling pointer.
    QPointer<frmPlayer> first = &Forms::get<frmPlayer>();
    EXPECT_TRUE(first->isVisible());

    // The second click turns the output off.
    m.click(QStringLiteral("mnuOutputWindow"));
    // Unloaded, then MoveTo refers to the window again: a fresh, hidden one.
    EXPECT_TRUE(Forms::isLoaded<frmPlayer>());
    EXPECT_NE(&Forms::get<frmPlayer>(), first.data());
    EXPECT_FALSE(Forms::get<frmPlayer>().isVisible());
}

TEST_F(StationTest, SecondaryDisplayWithOneMonitorStillFlipsAndStores)
{
    // The fake has a single monitor, so the switch still flips and stores True, while the output
    // keeps its top-left corner.
    frmMid& m = load(kPlain + "[Output]\nShow=True\n");
    const QRect before = Forms::get<frmPlayer>().geometry();
    m.click(QStringLiteral("mnuMonitor2"));
    EXPECT_TRUE(m.m_Monitor2);
    EXPECT_EQ(stored("Output", "Monitor2"), QStringLiteral("True"));
    EXPECT_EQ(Forms::get<frmPlayer>().geometry().topLeft(), before.topLeft());
}

TEST_F(StationTest, CrawlerSwitchDrivesStripAndTimer)
{
    // When on, the crawler switch shows the PicAd strip and starts Timer1; when off, it hides the
    // strip and stops the timer.
    frmMid& m = load(kPlain);
    frmPlayer& out = Forms::get<frmPlayer>();
    m.click(QStringLiteral("mnuShowCrawlersAd"));
    EXPECT_FALSE(out.PicAd->isHidden());
    EXPECT_TRUE(out.Timer1->isEnabled());
    m.click(QStringLiteral("mnuShowCrawlersAd"));
    EXPECT_TRUE(out.PicAd->isHidden());
    EXPECT_FALSE(out.Timer1->isEnabled());
}

// The internet guard of the mechanism: offline, a guarded switch only says so, in either direction.
TEST_F(StationTest, GuardedSwitchOfflineChangesNothing)
{
    frmMid& m = load(kPlain);
    // Static so that the captureless lambda can hand back a reference that outlives each call.
    // Being static, it also keeps its value across tests, which is why each pass sets it first.
    static bool flag = false;
    // A switch built in the test instead of taken from the table, so Switch is driven with
    // needsInternet set and a counting on callback.
    FeatureSwitch s;
    s.menu = QStringLiteral("mnuShowWebFeed");
    s.section = QStringLiteral("WebFeed");
    s.key = QStringLiteral("Show");
    s.flag = [](frmMid&) -> bool& { return flag; };
    s.needsInternet = true;
    int ons = 0;
    s.on = [&ons](frmMid&) { ++ons; };

    fake.fakeNet.connected = false;
    // Offline, both starting states are tried. Each time the flag keeps its value and exactly one
    // OK box with kNoInternetMsg is shown; on is never called and nothing is stored, so the key
    // reads back empty.
    for (bool start : {false, true}) {
        flag = start;
        fake.fakeDialogs.asked.clear();
        m.Switch(s);
        EXPECT_EQ(flag, start);
        ASSERT_EQ(fake.fakeDialogs.asked.size(), 1u);
        EXPECT_EQ(fake.fakeDialogs.asked[0].text, kNoInternetMsg);
        EXPECT_EQ(fake.fakeDialogs.asked[0].title, QStringLiteral("Merivon 6.0"));
        EXPECT_EQ(fake.fakeDialogs.asked[0].buttons, MsgButtons::OK);
    }
    EXPECT_EQ(ons, 0);
    EXPECT_EQ(stored("WebFeed", "Show"), QString());

    // Online, the same switch flips to true, runs on once and stores True.
    fake.fakeNet.connected = true;
    flag = false;
    m.Switch(s);
    EXPECT_TRUE(flag);
    EXPECT_EQ(ons, 1);
    EXPECT_EQ(stored("WebFeed", "Show"), QStringLiteral("True"));
}

TEST_F(StationTest, MaskingShrinksToTheStripAndUnmaskingCentres)
{
    // One crawler ad: a 300-twip header over a picture 40 pixels high.
    QImage band(200, 40, QImage::Format_RGB32);
    band.fill(Qt::red);
    fake.writeFile("Ads/A/adinfo.ini", "[Info]\nActive=1\nHeader=header.swf\n[Settings]\nSpeed=30\nHeaderHeight=300\n");
    band.save(fake.path("Ads/A/scorl.jpg"), "JPG");
    frmMid& m = load(kPlain + "[Output]\nShow=True\n[AdSettings]\nShow=True\n");
    frmPlayer& out = Forms::get<frmPlayer>();
    const int strip = out.PicAd->height();
    // 300 twips give a 20-pixel header at 15 twips per pixel, and the 40-pixel picture makes a
    // 60-pixel strip.
    ASSERT_EQ(strip, 20 + 40);
    ASSERT_GT(strip, 0);
    // The output opens maximised; masking puts it back to its normal state first instead of failing.
    ASSERT_TRUE(out.isMaximised());

    // Masking shrinks the output to the strip's height and moves the strip to the window's
    // top-left. It puts the window's top edge at screenH - strip, so the strip sits on the bottom
    // of the screen, and keeps it on top.
    m.click(QStringLiteral("mnuMasking"));
    EXPECT_TRUE(m.m_Masking);
    EXPECT_TRUE(m.mnu("mnuMasking")->isChecked());
    EXPECT_EQ(out.height(), strip);
    EXPECT_EQ(out.PicAd->pos(), QPoint(0, 0));
    const int screenH = int(shared::ScreenHeight() / shared::TwipsPerPixelY());
    EXPECT_EQ(out.frameGeometry().top(), screenH - strip);
    EXPECT_TRUE(fake.fakeDesktop.onTop.value(&out));

    // Unmasking restores the height 11520 / 15 = 768 pixels, drops on-top and centres the frame
    // vertically within 1 pixel.
    m.click(QStringLiteral("mnuMasking"));
    EXPECT_FALSE(m.m_Masking);
    EXPECT_FALSE(m.mnu("mnuMasking")->isChecked());
    EXPECT_EQ(out.height(), 11520 / 15);
    EXPECT_FALSE(fake.fakeDesktop.onTop.value(&out));
    EXPECT_NEAR(out.frameGeometry().center().y(), screenH / 2, 1);
    // Masking is not stored.
    EXPECT_EQ(stored("Output", "Masking"), QString());
}

TEST_F(StationTest, MaskingWithTheStripHiddenTakesTheHiddenStripsHeight)
{
    // Without an [AdSettings] section the strip is hidden; masking still takes its height and
    // leaves it hidden.
    frmMid& m = load(kPlain + "[Output]\nShow=True\n");
    frmPlayer& out = Forms::get<frmPlayer>();
    ASSERT_TRUE(out.PicAd->isHidden());
    const int strip = out.PicAd->height();
    m.click(QStringLiteral("mnuMasking"));
    EXPECT_EQ(out.height(), strip);
    EXPECT_TRUE(out.PicAd->isHidden());
}

TEST_F(StationTest, MenuCarriesTheEntriesAsDesigned)
{
    frmMid& m = load(kPlain);
    // Expected caption, shortcut, visibility and enabled state for a sample of entries, including
    // hidden ones such as mnuTurnOffMonitor and mnuTray and the visible but disabled mnuHelp2.
    struct {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool visible, enabled;
    } rows[] = {
        {"mnuTurnOffMonitor", "Turn off monitor", "", false, false},
        {"mnuFile", "&File", "", true, true},
        {"mnuHideMe", "Hide me", "Ctrl+H", true, true},
        {"mnuExit", "Exit", "Ctrl+X", true, true},
        {"mnuPlayList", "Playlist manager", "Ctrl+P", true, true},
        {"mnuAd", "&Advertisment", "", true, true},
        {"mnuShowStiker", "Show stiker", "", true, true},
        {"mnuScorlAsSettings", "Crawlers  Ad settings", "", true, true},
        {"mnuBreakingNews", "Breaking nws", "", false, true},
        {"mnuOutputWindow", "Show output", "F4", true, true},
        {"mnuMonitor2", "Output  to secondary display (TV)", "F5", true, true},
        {"mnuMasking", "Musking", "", true, true},
        {"mnuSWF(1)", "Flash Intro Banner Maker", "", true, true},
        {"mnuVideoConverter", "Video converter", "", false, true},
        {"mnuRemute", "Remote comtrol", "", true, true},
        {"mnuHelp2", "Help", "", true, false},
        {"mnuAbout2", "Ahout", "", true, true},
        {"mnuTray", "Tray", "", false, true},
    };
    // An empty shortcut string gives an empty QKeySequence, so rows without one check that none is
    // set. ASSERT_NE stops at the first missing entry and names it.
    for (const auto& r : rows) {
        QAction* a = m.mnu(QString::fromLatin1(r.name));
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(r.caption)) << r.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(r.shortcut))) << r.name;
        EXPECT_EQ(a->isVisible(), r.visible) << r.name;
        if (r.visible) EXPECT_EQ(a->isEnabled(), r.enabled) << r.name;   // Qt disables what it hides
    }
}

} // namespace

// Masking puts the overlays that are switched on above the output again, and only those.
TEST_F(StationTest, MaskingPutsTheShownOverlaysOnTopAgain)
{
    // Logo and Stiker on, clock off. Masking must raise the two shown overlays and must not load
    // the clock overlay.
    frmMid& m = load(kPlain + "[logo]\nShow=True\n[Stiker]\nShow=True\n[Clock]\nShow=False\n");
    ASSERT_TRUE(Forms::isLoaded<FrmLogoShow>());
    EXPECT_TRUE(Forms::get<FrmLogoShow>().isVisible());
    // Cleared so that only masking's raises are seen, not those made at load.
    fake.fakeDesktop.onTop.clear();
    m.click(QStringLiteral("mnuMasking"));
    EXPECT_TRUE(fake.fakeDesktop.onTop.value(&Forms::get<FrmLogoShow>()));
    EXPECT_TRUE(fake.fakeDesktop.onTop.value(&Forms::get<frmStikerShow>()));
    EXPECT_FALSE(Forms::isLoaded<frmClockShow>());
}

TEST_F(StationTest, OverlayDialogsOpenFromTheMenuInsideTheControlWindow)
{
    frmMid& m = load(kPlain);
    // Each of the four settings entries opens its dialog visible. The logo dialog's top-level
    // window is the control window, so it lives inside it rather than as a window of its own.
    m.click(QStringLiteral("mnuFlashLogo"));
    m.click(QStringLiteral("mnuClockSettings"));
    m.click(QStringLiteral("MnuStikerSettings"));
    m.click(QStringLiteral("mnuBreakingNewsSettings"));
    EXPECT_TRUE(Forms::get<frmLogoSett>().isVisible());
    EXPECT_TRUE(Forms::get<frmClockSett>().isVisible());
    EXPECT_TRUE(Forms::get<frmStikerSett>().isVisible());
    EXPECT_TRUE(Forms::get<frmBreakingNewsSett>().isVisible());
    EXPECT_EQ(Forms::get<frmLogoSett>().window(), &m);
}
