// The web-feed window's drag, edge resize and pointer rules, on a stand-in window and the fake desktop.
#include "support/fake_devices.h"
#include "webfeed/web_feed_drag.h"
#include <gtest/gtest.h>

namespace station::testing {
namespace {

// A window of 3000 x 2000 twips at (3000, 3000): pixels (200, 200), 200 x 133.
struct DragFixture : ::testing::Test {
    FakeDesktop desktop;
    WebFeedGeometry g{3000, 3000, 3000, 2000};
    Qt::CursorShape pointer = Qt::ArrowCursor;
    int sets = 0;
    WebFeedDrag drag{desktop, 15, 15,
                     WebFeedWindow{[this] { return g; },
                                   [this](const WebFeedGeometry& n) {
                                       g = n;
                                       ++sets;
                                   },
                                   [this](Qt::CursorShape s) { pointer = s; }, QPoint(0, 0)}};

    void pressAt(int x, int y)
    {
        desktop.cursor = QPoint(x, y);
        desktop.buttons = Qt::LeftButton;
        drag.press(Qt::LeftButton);
    }
    void moveTo(int x, int y)
    {
        desktop.cursor = QPoint(x, y);
        drag.pass();
    }
};

TEST_F(DragFixture, CornerGrabSnapsToTheTopEdgeAndGrowsLeftAndUp)
{
    pressAt(203, 203);   // 3 pixels in from the left and the top
    EXPECT_EQ(desktop.cursor, QPoint(203, 200));   // the grab point's x, on the top edge
    moveTo(150, 150);
    EXPECT_EQ(g.left, 2250);
    EXPECT_EQ(g.width, 3000 + 3045 - 2250);
    EXPECT_EQ(g.top, 2250);
    EXPECT_EQ(g.height, 2000 + 3000 - 2250);
}

TEST_F(DragFixture, EdgeGrabsSnapTheCursorOntoTheEdge)
{
    struct {
        QPoint press, snapped;
    } cases[] = {
        {{202, 250}, {200, 250}},   // left edge
        {{250, 201}, {250, 200}},   // top edge
        {{398, 250}, {400, 250}},   // right edge
        {{250, 331}, {250, 333}},   // bottom edge
        {{398, 331}, {398, 333}},   // bottom-right: the bottom snap puts x back to the grab point
        {{250, 250}, {250, 250}},   // the middle: no snap
    };
    for (const auto& c : cases) {
        g = {3000, 3000, 3000, 2000};
        pressAt(c.press.x(), c.press.y());
        EXPECT_EQ(desktop.cursor, c.snapped) << c.press.x() << "," << c.press.y();
    }
}

TEST_F(DragFixture, RightEdgeStopsAboveTwiceTheMarginAndResumes)
{
    pressAt(398, 250);
    moveTo(300, 250);
    EXPECT_EQ(g.width, 1500);
    moveTo(211, 250);   // 11 pixels: still above 10
    EXPECT_EQ(g.width, 165);
    moveTo(208, 250);   // 8 pixels: not taken
    EXPECT_EQ(g.width, 165);
    moveTo(210, 250);   // exactly 10 pixels: not taken either
    EXPECT_EQ(g.width, 165);
    moveTo(260, 250);
    EXPECT_EQ(g.width, 900);
    EXPECT_EQ(g.left, 3000);
}

TEST_F(DragFixture, MiddleDragMovesWithTheGrabPointFixed)
{
    pressAt(250, 250);
    moveTo(500, 400);
    EXPECT_EQ(g, (WebFeedGeometry{3000 + 250 * 15, 3000 + 150 * 15, 3000, 2000}));
    EXPECT_EQ(pointer, Qt::SizeAllCursor);
}

TEST_F(DragFixture, ReleaseOutsideEndsAtTheNextPass)
{
    pressAt(250, 250);
    moveTo(900, 900);
    const WebFeedGeometry at = g;
    desktop.buttons = Qt::NoButton;   // released far outside the window
    moveTo(1000, 1000);
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(g, at);
    moveTo(1100, 1100);
    EXPECT_EQ(g, at);
}

TEST_F(DragFixture, OtherButtonsDoNothing)
{
    desktop.cursor = QPoint(202, 202);
    desktop.buttons = Qt::RightButton;
    drag.press(Qt::RightButton);
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(desktop.cursor, QPoint(202, 202));
    drag.pass();
    EXPECT_EQ(sets, 0);
}

TEST_F(DragFixture, PointerRules)
{
    const double w = 3000, h = 2000;
    struct {
        double x, y;
        bool held;
        std::optional<Qt::CursorShape> shape;
    } cases[] = {
        {1500, 1000, false, Qt::ArrowCursor},
        {1500, 1000, true, std::nullopt},     // held inside: keeps its shape
        {30, 1000, false, Qt::SizeHorCursor},
        {2980, 1000, true, Qt::SizeHorCursor},
        {1500, 30, false, Qt::SizeVerCursor},
        {1500, 1990, false, Qt::SizeVerCursor},
        {30, 30, false, Qt::SizeFDiagCursor},
        {2980, 1990, false, Qt::SizeFDiagCursor},
        {30, 1990, false, Qt::SizeBDiagCursor},
        {2980, 30, true, Qt::SizeBDiagCursor},
        {75, 1000, false, Qt::ArrowCursor},   // the margin comparisons are strict
    };
    for (const auto& c : cases) {
        desktop.buttons = c.held ? Qt::LeftButton : Qt::NoButton;
        EXPECT_EQ(drag.pointerAt(c.x, c.y, w, h), c.shape) << c.x << "," << c.y << " held " << c.held;
    }
}

TEST_F(DragFixture, CursorInTwipsRoundsHalvesToEven)
{
    drag.SetCursorTwips(22.5, 37.5);   // 1.5 and 2.5 pixels
    EXPECT_EQ(desktop.cursor, QPoint(2, 2));
    desktop.cursor = QPoint(10, 20);
    EXPECT_EQ(drag.GetCursorTwips(), QPointF(150, 300));
}

} // namespace
} // namespace station::testing
