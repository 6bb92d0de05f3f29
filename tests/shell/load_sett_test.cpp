// Start-up: the control window's load and LoadSett, row by row.
#include "shell/frmLoad.h"
#include "core/output/frmPlayer.h"
#include "station_fixture.h"
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <functional>
#include "shell/feature_switches.h"

using namespace station;
using namespace station::testing;

namespace {

// One start-up row case: the settings bytes, whether the control window ends visible, the fake
// desktop's cursor count and whether its taskbar is shown. The name is both what PrintTo prints
// and the test's name suffix.
struct StartCase {
    const char* name;
    QByteArray ini;
    bool visible;
    int cursorCount;
    bool taskbarShown;
};

// Printed by its name: GoogleTest would otherwise print the case's bytes, pointers included, in every listing.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// Parameterised over StartCase, so each row below runs NumberRows in a new StationTest fixture
// with its own fake.
class LoadSettRows : public StationTest, public ::testing::WithParamInterface<StartCase> {};

// The three number rows: a text that is no number takes the first branch (hide the cursor, hide the taskbar, show
// the control window).
TEST_P(LoadSettRows, NumberRows)
{
    // load takes the row's bytes as the settings file and builds the control window; the three
    // checks read what its load did to the window and to the fake desktop.
    const StartCase& c = GetParam();
    frmMid& m = load(c.ini);
    EXPECT_EQ(m.isVisible(), c.visible);
    // The cursor count moves by one per hide or show, starting from 0: -1 is a single hide, 0 is
    // no net change.
    EXPECT_EQ(fake.fakeDesktop.cursorCount, c.cursorCount);
    EXPECT_EQ(fake.fakeDesktop.taskbarShown, c.taskbarShown);
}

// The name generator makes each row's name the test name, e.g.
// Start/LoadSettRows.NumberRows/NoFile. No file, empty values and StartUp=yes all take the first
// branch: shown, cursor at -1, taskbar off. StartUp=0 hides the window and keeps the cursor at -1
// and the taskbar off. In Blanks, StartUp=" 0 " still hides the window, while the padded ShowMouse
// and ShowTaskbar values leave the count at 0 and the taskbar shown.
INSTANTIATE_TEST_SUITE_P(
    Start, LoadSettRows,
    ::testing::Values(
        StartCase{"NoFile", "", true, -1, false},
        StartCase{"AllShown", "[Settings]\nStartUp=1\nShowMouse=1\nShowTaskbar=1\n", true, 0, true},
        StartCase{"EmptyValues", "[Settings]\nStartUp=\nShowMouse=\nShowTaskbar=\n", true, -1, false},
        StartCase{"NotNumbers", "[Settings]\nStartUp=yes\nShowMouse=abc\nShowTaskbar=1x\n", true, -1, false},
        StartCase{"HiddenAtStart", "[Settings]\nStartUp=0\nShowMouse=0\nShowTaskbar=0\n", false, -1, false},
        // Neither branch: the window stays as the loaded child windows left it, which is visible.
        StartCase{"StartUpTwo", "[Settings]\nStartUp=2\nShowMouse=1\nShowTaskbar=1\n", true, 0, true},
        StartCase{"Blanks", "[Settings]\nStartUp= 0 \nShowMouse= 1\nShowTaskbar=1 \n", false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StationTest, MissingSettingsLeaveEveryFeatureOff)
{
    // An empty settings text, so every check below is the state the control window has before any
    // row is applied.
    frmMid& m = load("");
    EXPECT_FALSE(m.m_Monitor2);
    EXPECT_FALSE(OutputShown);
    EXPECT_FALSE(m.m_CrawlerAd);
    EXPECT_FALSE(m.mnu("mnuOutputWindow")->isChecked());
    EXPECT_FALSE(Forms::get<frmPlayer>().isVisible());
}

TEST_F(StationTest, OutputShownOnMonitorTwoIsPlacedBeforeItShows)
{
    // The second monitor is added before load, so Monitor2=True has a display to put the output
    // on. The last check passes only if the centre of the output's geometry lies inside that
    // rectangle.
    fake.fakeMonitors.addMonitor(QRect(1920, 0, 1280, 720), QRect(1920, 0, 1280, 720));
    frmMid& m = load(kPlain + "[Output]\nShow=True\nMonitor2=True\n");
    frmPlayer& out = Forms::get<frmPlayer>();
    EXPECT_TRUE(m.m_Monitor2);
    EXPECT_TRUE(m.mnu("mnuMonitor2")->isChecked());
    EXPECT_TRUE(OutputShown);
    EXPECT_TRUE(m.mnu("mnuOutputWindow")->isChecked());
    EXPECT_TRUE(out.isVisible());
    EXPECT_TRUE(QRect(1920, 0, 1280, 720).contains(out.geometry().center())) << out.geometry().x();
}

TEST_F(StationTest, FlagsPassOnlyWithTheExactText)
{
    // Only the exact text True turns a flag on: true, TRUE and 1 all leave their features off,
    // while section names match without case (next test).
    frmMid& m = load(kPlain + "[Output]\nShow=true\nMonitor2=TRUE\n[AdSettings]\nShow=1\n");
    EXPECT_FALSE(OutputShown);
    EXPECT_FALSE(m.m_Monitor2);
    EXPECT_FALSE(m.m_CrawlerAd);
}

TEST_F(StationTest, SectionNamesMatchWithoutCase)
{
    load(kPlain + "[output]\nShow=True\n");
    EXPECT_TRUE(OutputShown);
}

TEST_F(StationTest, CrawlerAdRowRunsTheStrip)
{
    // Turning the crawler ad on at load shows the output's PicAd strip and starts its Timer1; the
    // next test checks that False reverses both.
    frmMid& m = load(kPlain + "[AdSettings]\nShow=True\n");
    frmPlayer& out = Forms::get<frmPlayer>();
    EXPECT_TRUE(m.m_CrawlerAd);
    EXPECT_TRUE(m.mnu("mnuShowCrawlersAd")->isChecked());
    EXPECT_FALSE(out.PicAd->isHidden());
    EXPECT_TRUE(out.Timer1->isEnabled());
}

TEST_F(StationTest, CrawlerAdOffStopsTheStrip)
{
    load(kPlain + "[AdSettings]\nShow=False\n");
    frmPlayer& out = Forms::get<frmPlayer>();
    EXPECT_TRUE(out.PicAd->isHidden());
    EXPECT_FALSE(out.Timer1->isEnabled());
}

TEST_F(StationTest, LoadRegistersTheStationWithTheDesktop)
{
    // Load registers with the fake desktop: a start entry holding fake.path of the running
    // executable's file name, the screen saver off, no minimise button, and four Ctrl hot keys.
    // The tray tooltip and the window title carry different version texts.
    frmMid& m = load(kPlain);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Merivon 6.0"));
    EXPECT_EQ(tray().toolTip(), QStringLiteral("Merivon 5.0"));
    EXPECT_FALSE(tray().isVisible());
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(fake.fakeDesktop.startEntries.value(QStringLiteral("My App")), fake.path(exe));
    EXPECT_FALSE(fake.fakeDesktop.screenSaverActive);
    EXPECT_FALSE(m.windowFlags() & Qt::WindowMinimizeButtonHint);
    // keys[id] is the key expected under hot key id, so id 0 is Ctrl+M, the key
    // HiddenAtStartComesBackWithCtrlM presses.
    const int keys[] = {Qt::Key_M, Qt::Key_X, Qt::Key_T, Qt::Key_O};
    for (int id = 0; id < 4; ++id) {
        ASSERT_TRUE(fake.fakeDesktop.hotKeys.contains(id)) << id;
        EXPECT_EQ(fake.fakeDesktop.hotKeys[id].key, keys[id]);
        EXPECT_EQ(fake.fakeDesktop.hotKeys[id].modifiers, Qt::ControlModifier);
    }
}

TEST_F(StationTest, HotKeyHeldByAnotherProgramIsIgnored)
{
    // An id in heldByOthers makes only that registration fail: ids 0 and 3 are still registered.
    fake.fakeDesktop.heldByOthers.insert(1);
    load(kPlain);
    EXPECT_FALSE(fake.fakeDesktop.hotKeys.contains(1));
    EXPECT_TRUE(fake.fakeDesktop.hotKeys.contains(0));
    EXPECT_TRUE(fake.fakeDesktop.hotKeys.contains(3));
}

TEST_F(StationTest, StartingFromAnotherFolderRewritesTheStartEntry)
{
    // An existing start entry that names another folder is overwritten, so it points below the
    // fake's appPath.
    fake.fakeDesktop.startEntries[QStringLiteral("My App")] = QStringLiteral("/old/place/Merivon");
    load(kPlain);
    EXPECT_TRUE(fake.fakeDesktop.startEntries.value(QStringLiteral("My App")).startsWith(fake.appPath() + "/"));
}

TEST_F(StationTest, HiddenAtStartComesBackWithCtrlM)
{
    frmMid& m = load("[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\n");
    ASSERT_FALSE(m.isVisible());
    // Hot key 0, Ctrl+M, brings back a window that StartUp=0 hid.
    fake.fakeDesktop.pressHotKey(0);
    EXPECT_TRUE(m.isVisible());
}

TEST(Splash, HandsOverToTheControlWindowAfterTwoSeconds)
{
    // Builds its own FakePlatform and settings file, because here the splash, not load, creates
    // the control window. The fake clock makes the hand-over exact: at 1999 ms nothing is loaded;
    // at 2000 ms the control window is loaded and shown, and the splash is unloaded.
    FakePlatform fake;
    fake.writeFile(QStringLiteral("Settings.ini"), kPlain);
    frmLoad& splash = Forms::get<frmLoad>();
    splash.show();
    const QRect screen = fake.fakeMonitors.monitors[0].monitor;
    EXPECT_NEAR(splash.frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(splash.frameGeometry().center().y(), screen.center().y(), 2);
    fake.fakeClock.advanceMs(1999);
    EXPECT_FALSE(Forms::isLoaded<frmMid>());
    fake.fakeClock.advanceMs(1);
    EXPECT_TRUE(Forms::isLoaded<frmMid>());
    EXPECT_FALSE(Forms::isLoaded<frmLoad>());
    EXPECT_TRUE(Forms::get<frmMid>().isVisible());
    // The splash's timer ended with it: nothing loads twice.
    fake.fakeClock.advanceMs(5000);
}

// Loading the control window brings the output up and goes on after that: the splash is gone before the output
// shows, so it never stands over the programme.
TEST(Splash, MakesWayTheMomentTheOutputShows)
{
    // An application-wide filter that passes every Show event to the callback and lets it through
    // by returning false.
    struct Spy : QObject {
        std::function<void(QObject*)> shown;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show) shown(o);
            return false;
        }
    } spy;
    FakePlatform fake;
    fake.writeFile(QStringLiteral("Settings.ini"), kPlain + "[Output]\nShow=True\nMonitor2=False\n");
    // QPointer becomes null once the splash is destroyed, so the callback can still ask about it
    // after the hand-over.
    QPointer<frmLoad> splash(&Forms::get<frmLoad>());
    splash->show();
    int outputShown = 0, overTheSplash = 0;
    // Counts each show of the output window, and separately the shows that happen while the splash
    // still exists and is visible; the second count must stay 0.
    spy.shown = [&](QObject* o) {
        if (!dynamic_cast<frmPlayer*>(o)) return;
        ++outputShown;
        if (splash && splash->isVisible()) ++overTheSplash;
    };
    // Installed only around the clock step that triggers the hand-over, so earlier shows, such as
    // the splash's own, are not counted.
    qApp->installEventFilter(&spy);
    fake.fakeClock.advanceMs(2000);
    qApp->removeEventFilter(&spy);
    EXPECT_GE(outputShown, 1) << "the output did not show at start-up";
    EXPECT_EQ(overTheSplash, 0) << "the output showed while the splash still stood";
    EXPECT_FALSE(Forms::isLoaded<frmLoad>());
}

} // namespace

// Start-up says on standard error, one line a row, what it could not take from Settings.ini; a complete file says
// nothing.
namespace {
// Writes every row start-up looks for: the three start rows, LastPlay, and for each feature
// switch's section, in first-seen order, one Key=False line per switch. Each section header
// appears once even when many switches share it.
QByteArray completeSettings()
{
    QByteArray ini = "[Settings]\nStartUp=1\nShowMouse=1\nShowTaskbar=1\n[Playlist]\nLastPlay=0\n";
    QStringList sections;
    for (const auto& s : featureSwitches())
        if (!sections.contains(s.section)) sections << s.section;
    for (const QString& section : sections) {
        ini += "[" + section.toUtf8() + "]\n";
        for (const auto& s : featureSwitches())
            if (s.section == section) ini += s.key.toUtf8() + "=False\n";
    }
    return ini;
}
// Captures standard error across load() and keeps only the non-empty lines that name Settings.ini.
QStringList startUpLines(const std::function<void()>& load)
{
    ::testing::internal::CaptureStderr();
    load();
    const QString text = QString::fromStdString(::testing::internal::GetCapturedStderr());
    QStringList lines;
    for (const QString& l : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (l.contains(QLatin1String("Settings.ini"))) lines << l;
    return lines;
}
} // namespace

TEST_F(StationTest, StartUpSaysWhichRowsFoundNothingToApply)
{
    // One row per feature switch plus the four fixed rows completeSettings writes; a file that
    // cannot be used gives one line per row and one more about the file itself.
    const int rows = int(featureSwitches().size()) + 4;
    struct Case {
        const char* name;
        int lines;
        const char* contains;
    } cases[] = {
        {"complete", 0, ""},
        {"hand-typed true", 1, "[logo] Show is \"true\", not \"True\" or \"False\": \"Logo > Show logo\" stays off"},
        {"no file", rows + 1, "Settings.ini is missing"},
        {"empty file", rows + 1, "Settings.ini holds no settings"},
        {"binary junk", rows + 1, "Settings.ini holds no settings"},
        {"a folder", rows + 1, "Settings.ini cannot be read"},
    };
    for (const Case& c : cases) {
        // Each case starts from nothing: forms unloaded, notes already given forgotten, and any
        // file or folder at the settings path removed, so a folder from one case cannot affect
        // another.
        Forms::unloadAll();
        convert::forgetNotes();   // each case is a start of its own
        const QString path = fake.path(QStringLiteral("Settings.ini"));
        QFile::remove(path);
        QDir(path).removeRecursively();
        const std::string name = c.name;
        if (name == "complete") settings(completeSettings());
        // Changes only the logo section's Show row to lowercase true. This works only while Show
        // is the first key written under [logo]; otherwise nothing is replaced and no line is
        // reported.
        if (name == "hand-typed true") settings(completeSettings().replace("[logo]\nShow=False", "[logo]\nShow=true"));
        if (name == "empty file") settings("");
        // The explicit length keeps all 13 bytes, which a C string would cut at its first zero
        // byte.
        if (name == "binary junk") settings(QByteArray("\x00\x01\xff\xfe garbage", 13));
        if (name == "a folder") QDir().mkpath(path);
        // Building the control window runs its load, which reads Settings.ini and writes the
        // captured lines.
        const QStringList lines = startUpLines([] { Forms::get<frmMid>(); });
        EXPECT_EQ(lines.size(), c.lines) << c.name << ":\n" << lines.join('\n').toStdString();
        // An empty contains text means only the line count is checked.
        if (*c.contains)
            EXPECT_TRUE(lines.join('\n').contains(QString::fromUtf8(c.contains))) << c.name << ":\n" << lines.join('\n').toStdString();
    }
}
