// The monitor classes and placing the output window on a monitor.
#include "core/output/placement.h"
#include "output_fixture.h"
#include <QComboBox>
#include <QPushButton>

namespace station::testing {
namespace {

class Monitors : public OutputTest {
protected:
    Monitors()
    {
        // Monitor 1: 1920 x 1080 with a 40-pixel panel at the bottom. Monitor 2 right of it: 1280 x 1024 with a
        // 100-pixel panel at its left edge.
        pf.fakeMonitors.addMonitor(QRect(1920, 0, 1280, 1024), QRect(2020, 0, 1180, 1024));
    }
};

TEST_F(Monitors, ListKeepsTheEnumerationOrderAndTheRectangles)
{
    cMonitors list;
    ASSERT_EQ(list.MonitorCount(), 2);
    EXPECT_EQ(list.DisplayMonitorCount(), 2);
    auto m2 = list.Monitor(2);
    ASSERT_TRUE(m2);
    EXPECT_EQ(m2->hMonitor(), pf.fakeMonitors.monitors[1].handle);
    EXPECT_FALSE(m2->IsPrimary());
    EXPECT_TRUE(list.Monitor(1)->IsPrimary());
    EXPECT_EQ(m2->Left(), 1920);
    EXPECT_EQ(m2->Width(), 1280);
    EXPECT_EQ(m2->Height(), 1024);
    EXPECT_EQ(m2->WorkLeft(), 2020);
    EXPECT_EQ(m2->WorkWidth(), 1180);   // less the panel at the left edge
    EXPECT_EQ(list.Monitor(1)->WorkHeight(), 1040);
    EXPECT_FALSE(list.Monitor(0));
    EXPECT_FALSE(list.Monitor(3));
    EXPECT_EQ(list.Monitor(2), list.Monitor(2));   // the listed object itself
    list.Refresh();
    EXPECT_EQ(list.Monitor(2)->hMonitor(), pf.fakeMonitors.monitors[1].handle);
    EXPECT_EQ(EnumMonitorsTarget, &list);
}

TEST_F(Monitors, VirtualScreenAndLookupsWithoutFallBack)
{
    pf.fakeMonitors.addMonitor(QRect(-800, -100, 800, 600));
    cMonitors list;
    EXPECT_EQ(list.VirtualScreenLeft(), -800);
    EXPECT_EQ(list.VirtualScreenTop(), -100);
    EXPECT_EQ(list.VirtualScreenWidth(), 4000);
    EXPECT_EQ(list.VirtualScreenHeight(), 1180);
    EXPECT_EQ(list.MonitorForPoint(2000, 10)->Left(), 1920);
    EXPECT_NE(list.MonitorForPoint(2000, 10), list.Monitor(2));   // a fresh object
    EXPECT_FALSE(list.MonitorForPoint(5000, 10));
    QWidget far;
    far.setGeometry(9000, 9000, 100, 100);
    EXPECT_FALSE(list.MonitorForWindow(&far));
    far.setGeometry(1900, 10, 100, 100);   // mostly on monitor 2
    EXPECT_EQ(list.MonitorForWindow(&far)->Left(), 1920);
}

TEST_F(Monitors, NameIsCutAtItsFirstNul)
{
    pf.fakeMonitors.monitors[0].deviceName = QStringLiteral("DP-1") + QChar(0) + QStringLiteral("junk");
    cMonitors list;
    EXPECT_EQ(list.Monitor(1)->Name(), QStringLiteral("DP-1"));
}

TEST_F(Monitors, OffsetRule)
{
    cMonitors list;
    const cMonitor& one = *list.Monitor(1);
    const cMonitor& two = *list.Monitor(2);
    struct { QPoint window; bool current; QPoint to; } cases[] = {
        {{100, 50}, true, {2020, 50}},
        {{-10, 20}, true, {1920 + 32, 20}},    // partly left of its monitor: 32, not negative
        {{5, -3}, true, {1925, 32}},
        {{100, 50}, false, {1920, 0}},         // on no monitor: no offset
    };
    for (const auto& c : cases)
        EXPECT_EQ(placement::keepOffset(c.window, c.current ? &one : nullptr, two), c.to) << c.window.x();
    // The example of a monitor at (1024, 0).
    pf.fakeMonitors.monitors[1].monitor = QRect(1024, 0, 1024, 768);
    pf.fakeMonitors.monitors[1].work = QRect(1024, 0, 1024, 768);
    cMonitors moved;
    EXPECT_EQ(placement::keepOffset({100, 50}, moved.Monitor(1).get(), *moved.Monitor(2)), QPoint(1124, 50));
}

TEST_F(Monitors, MoveToCentresANormalWindowInTheWorkArea)
{
    auto& w = window();
    w.setMaximised(false);
    w.move(100, 50);
    w.MoveTo(2);
    EXPECT_FALSE(w.isMaximised());
    EXPECT_EQ(w.size(), QSize(1030, 768));
    EXPECT_EQ(w.pos(), QPoint(2020 + (1180 - 1030) / 2, (1024 - 768) / 2));
}

TEST_F(Monitors, MoveToRestoresAMaximisedWindowBeforeCentring)
{
    auto& w = window();
    ASSERT_TRUE(w.isMaximised());
    w.MoveTo(2);
    EXPECT_FALSE(w.isMaximised());
    EXPECT_EQ(w.geometry(), QRect(2020 + 75, 128, 1030, 768));
}

TEST_F(Monitors, MoveToTheMonitorTheWindowIsOnChangesNothing)
{
    auto& w = window();
    w.MoveTo(1);
    EXPECT_TRUE(w.isMaximised());
    EXPECT_EQ(w.geometry(), QRect(0, 0, 1920, 1080));
    w.setMaximised(false);
    w.move(300, 40);
    w.MoveTo(1);
    EXPECT_EQ(w.pos(), QPoint(300, 40));
}

TEST_F(Monitors, MoveToAMissingMonitorOnlyRestoresAMaximisedWindow)
{
    pf.fakeMonitors.monitors.removeLast();
    auto& w = window();
    w.MoveTo(2);
    EXPECT_FALSE(w.isMaximised());
    EXPECT_EQ(w.geometry(), QRect(0, 0, 1030, 768));
    w.move(70, 80);
    w.MoveTo(2);
    EXPECT_EQ(w.pos(), QPoint(70, 80));
}

TEST_F(Monitors, WindowLargerThanTheWorkAreaGoesToItsTopLeftEdges)
{
    auto& w = window();
    w.setMaximised(false);
    w.setGeometry(10, 10, 1600, 1100);
    w.MoveTo(2);
    EXPECT_EQ(w.geometry(), QRect(2020, 0, 1600, 1100));
}

TEST_F(Monitors, TheWindowKeepsTheListItMadeOnItsFirstMove)
{
    auto& w = window();
    w.MoveTo(1);
    pf.fakeMonitors.addMonitor(QRect(0, 1080, 800, 600));   // attached later: not seen
    w.MoveTo(3);
    EXPECT_TRUE(w.isMaximised() == false);
    EXPECT_EQ(w.geometry(), QRect(0, 0, 1030, 768));
}

// The re-layout 2000 ms after the load puts a window that is not maximised at the top-left corner of the monitor it
// was placed on, not at the first monitor's.
TEST_F(Monitors, ReLayoutKeepsThePlacedWindowOnItsMonitor)
{
    struct {
        const char* what;
        bool maximised;
        QList<int> moves;
        QPoint at;
    } cases[] = {
        {"maximised, to the second", true, {2}, {1920, 0}},
        {"normal, to the second", false, {2}, {1920, 0}},
        {"to the second and back", true, {2, 1}, {0, 0}},
    };
    for (const auto& c : cases) {
        auto& w = window();
        if (!c.maximised) {
            w.setMaximised(false);
            w.move(100, 50);
        }
        for (int m : c.moves) w.MoveTo(m);
        pf.fakeClock.advanceMs(2000);
        EXPECT_FALSE(w.Timer4->isEnabled()) << c.what;
        EXPECT_EQ(w.pos(), c.at) << c.what;
        EXPECT_EQ(w.size(), QSize(1030, 768)) << c.what;
        EXPECT_EQ(w.PicMedia->size(), QSize(1030, 768)) << c.what;
        Forms::unload<frmPlayer>();
    }
}

// A click on the up-next panel runs the re-layout again later: the window stays on its monitor then too.
TEST_F(Monitors, LaterReLayoutKeepsTheWindowOnItsMonitor)
{
    auto& w = window();
    pf.fakeClock.advanceMs(2000);
    w.MoveTo(2);
    w.picNext_Click();
    pf.fakeClock.advanceMs(2000);
    EXPECT_EQ(w.pos(), QPoint(1920, 0));
}

TEST_F(Monitors, PlacementPanelFindsNoMonitor)
{
    frmOutputSett panel;
    panel.setGeometry(40, 40, 300, 80);
    panel.cmdMove_Click();
    panel.cmdCentre_Click();
    EXPECT_EQ(panel.pos(), QPoint(40, 40));
    EXPECT_EQ(panel.cmdMove->text(), QStringLiteral("&Move"));
    EXPECT_EQ(panel.cmdCentre->text(), QStringLiteral("&Centre"));
    EXPECT_EQ(panel.cmdMaximise->text(), QStringLiteral("Ma&ximise"));
    EXPECT_EQ(panel.cboMonitors->count(), 0);
}

} // namespace
} // namespace station::testing
