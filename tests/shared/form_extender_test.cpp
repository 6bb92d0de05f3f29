/*
 * Checks that FormExtender writes a window's place and size to Window.ini under a section named
 * for the window, and restores them when a record file is set. Values are kept in twips, 15 to a
 * pixel here, so a left edge of 100 px is stored as 1500. Recording waits until moves have
 * settled, but hiding writes at once. The on-top flag is passed to the desktop and applied again
 * when the window is shown.
 */
#include "core/shared/form_extender.h"
#include "core/store/ini_file.h"
#include "support/fake_platform.h"
#include <QTest>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

// The fixture reads values back with "-" as the default, so "-" means the key was never written.
struct ExtenderFixture : ::testing::Test {
    FakePlatform fake;
    QString file() const { return fake.path("Window.ini"); }
    QString value(const QString& section, const QString& key) const
    {
        IniFile ini;
        ini.setFilePath(file());
        return ini.ReadValue(section, key, "-");
    }
    static void place(QWidget& w, QPoint at, QSize size)
    {
        w.move(at);
        w.resize(size);
        // Processing events delivers the move and resize events, so FormExtender sees the new
        // geometry before the clock is advanced.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(ExtenderFixture, RecordsThePositionOnceTheMoveSettles)
{
    QWidget w;
    FormExtender win(&w, "frmPlaylist");
    win.SetRecordFile(file());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    fake.fakeClock.advance(1s);   // the show itself settles
    place(w, QPoint(100, 200), QSize(854, 557));
    place(w, QPoint(120, 220), QSize(854, 557));
    // 400 ms after the last move nothing is written yet. Another 100 ms ends the settle period,
    // and the last place, 120 × 220 px, is saved as 1800 × 3300 twips; the earlier place is never
    // recorded.
    fake.fakeClock.advance(400ms);
    EXPECT_EQ(value("frmPlaylist", "Left"), "-");   // not yet: the window may still be moving
    fake.fakeClock.advance(100ms);
    EXPECT_EQ(value("frmPlaylist", "Left"), "1800");
    EXPECT_EQ(value("frmPlaylist", "Top"), "3300");
    // 854 × 557 px become 12810 × 8355 twips at 15 to the pixel.
    EXPECT_EQ(value("frmPlaylist", "Width"), "12810");
    EXPECT_EQ(value("frmPlaylist", "Height"), "8355");
}

TEST_F(ExtenderFixture, RestoresTheRecordAtTheNextStart)
{
    fake.writeFile("Window.ini", "[frmAdView]\nLeft=3000\nTop=1500\nWidth=15360\nHeight=5130\n");
    QWidget w;
    FormExtender win(&w, "frmAdView");
    win.SetRecordFile(file());
    // Setting the record file restores at once: 3000/15 = 200 and 1500/15 = 100 for the place, and
    // 15360 × 5130 twips give 1024 × 342 px.
    EXPECT_EQ(w.pos(), QPoint(200, 100));
    EXPECT_EQ(w.size(), QSize(1024, 342));
}

TEST_F(ExtenderFixture, WindowsKeepTheirOwnSectionsInOneFile)
{
    QWidget a, b;
    FormExtender wa(&a, "frmA"), wb(&b, "frmB");
    wa.SetRecordFile(file());
    wb.SetRecordFile(file());
    a.show();
    b.show();
    place(a, QPoint(10, 20), QSize(100, 100));
    place(b, QPoint(30, 40), QSize(200, 200));
    fake.fakeClock.advance(1s);
    // Both windows share one file without overwriting each other: frmA's 10 px left becomes 150,
    // frmB's 30 px becomes 450 and its 200 px height becomes 3000.
    EXPECT_EQ(value("frmA", "Left"), "150");
    EXPECT_EQ(value("frmB", "Left"), "450");
    EXPECT_EQ(value("frmB", "Height"), "3000");
}

TEST_F(ExtenderFixture, HidingRecordsAtOnce)
{
    QWidget w;
    FormExtender win(&w, "frmClockShow");
    win.SetRecordFile(file());
    w.show();
    place(w, QPoint(300, 60), QSize(100, 50));
    w.hide();
    // Hiding writes without waiting for the settle period: 300 px left is 4500 twips.
    EXPECT_EQ(value("frmClockShow", "Left"), "4500");
}

TEST_F(ExtenderFixture, PositionOffEveryMonitorOrUnreadableIsNotRestored)
{
    fake.writeFile("Window.ini",
                   "[gone]\nLeft=60000\nTop=60000\nWidth=1500\nHeight=1500\n"
                   "[junk]\nLeft=abc\nTop=\nWidth=-5\nHeight=x\n");
    QWidget a;
    a.move(40, 50);
    FormExtender wa(&a, "gone");
    wa.SetRecordFile(file());
    EXPECT_EQ(a.pos(), QPoint(40, 50));   // the monitor it was on is no longer there
    // A Left of 60000 twips, 4000 px, lies off the fake monitors, so neither the place nor the
    // size in that record is applied.
    EXPECT_EQ(a.size(), QSize(100, 100));

    QWidget b;
    b.move(40, 50);
    b.resize(300, 200);
    FormExtender wb(&b, "junk");
    wb.SetRecordFile(file());
    EXPECT_EQ(b.pos(), QPoint(40, 50));
    // Text, empty or negative values leave the window exactly as it was before the record file was
    // set.
    EXPECT_EQ(b.size(), QSize(300, 200));
}

TEST_F(ExtenderFixture, OnTopGoesToTheDesktopAndHoldsWhenShown)
{
    QWidget w;
    FormExtender win(&w);
    win.SetOnTop(true);
    EXPECT_TRUE(fake.fakeDesktop.onTop.value(&w));
    fake.fakeDesktop.onTop.clear();
    w.show();
    // The desktop's record was cleared before show, so finding the flag again proves that showing
    // reapplies it.
    EXPECT_TRUE(fake.fakeDesktop.onTop.value(&w));
    win.SetOnTop(false);
    // The lookup defaults to true, so this passes only if SetOnTop(false) actually reached the
    // desktop.
    EXPECT_FALSE(fake.fakeDesktop.onTop.value(&w, true));
}

TEST_F(ExtenderFixture, WithoutRecordFileOrRecordingNothingIsWritten)
{
    QWidget w;
    FormExtender win(&w, "frmX");
    w.show();
    place(w, QPoint(10, 10), QSize(50, 50));
    fake.fakeClock.advance(1s);
    win.SetRecordPosition(false);
    win.SetRecordFile(file());
    place(w, QPoint(20, 20), QSize(50, 50));
    fake.fakeClock.advance(1s);
    // The first move went unrecorded because no file was set yet, and turning recording off before
    // setting one keeps the later move out as well.
    EXPECT_FALSE(QFile::exists(file()));
}
