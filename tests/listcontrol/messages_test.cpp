// The scroll-bar layer's semantics, scroll messages, the wheel, and the pointer entering and leaving.
#include "list_fixture.h"
#include <QScrollBar>

using namespace station;
using namespace station::testing;

namespace {
// Packs a wheel message argument: the delta goes in the high 16 bits and the flags in the low 16,
// and the result is read back as a signed 32-bit value. For example, wheel(-120) gives 0xFF880000
// as a negative qint32, and wheel(-120, 8) sets 8 in the low word as the Ctrl test below does.
qint64 wheel(int delta, int flags = 0) { return qint32((quint32(quint16(qint16(delta))) << 16) | quint32(flags)); }
} // namespace

TEST(McScrollBars, MaximumAddsThePageAndLargeChangeKeepsMaximumMinusPage)
{
    QWidget host;
    mc::ScrollBarLayer bars(&host);
    bars.setScrollMax(1, 10);
    EXPECT_EQ(bars.ScrollMax(1), 0);   // detached: nothing happens, reads give 0
    bars.AttachScrollBars(&host);
    // The first layout of a new control: the page is still 0.
    bars.setScrollMax(1, 25);
    // With a page of 0 the maximum reads back as set (25), so this stores 19. Setting the large
    // change to 5 then makes ScrollMax read 24, which is 19 plus the page.
    bars.setScrollMax(1, bars.ScrollMax(1) - 6);
    bars.setScrollLargeChange(1, 5);
    EXPECT_EQ(bars.ScrollMax(1), 24);
    // With a page of 5, ScrollMax 10 makes the maximum 15 and the position can go up to 11.
    bars.setScrollMax(1, 10);
    EXPECT_EQ(bars.ScrollMax(1), 15);
    bars.setScrollValue(1, 100);
    // The requested 100 is clamped to 11 for a ScrollMax of 15 and a page of 5.
    EXPECT_EQ(bars.ScrollValue(1), 11);
    // Raising the page to 8 raises ScrollMax to 18, while the widget's maximum stays at 11 (18 - 8
    // + 1), so the reachable positions do not change.
    bars.setScrollLargeChange(1, 8);
    EXPECT_EQ(bars.ScrollMax(1), 18);
    EXPECT_EQ(bars.ScrollLargeChange(1), 8);
    EXPECT_EQ(bars.widget(1)->maximum(), 11);
    EXPECT_EQ(bars.widget(1)->pageStep(), 8);
}

class MessageFixture : public ListFixture {
protected:
    // Sets up 30 rows in a 110-pixel-high client, more than fit, so the vertical bar has a range
    // to scroll.
    void thirty()
    {
        make(200, 110);
        fill(30);
    }
};

// Only the sign of the delta counts: -120 and -360 each move the top row down by one, and +120
// moves it up by one. A real QWheelEvent sent to the widget takes the same path.
TEST_F(MessageFixture, WheelMovesOneRowPerMessage)
{
    thirty();
    box->zSubclass_Proc(McListBox::WM_MOUSEWHEEL, wheel(-120));
    EXPECT_EQ(box->topIndex(), 1);
    box->zSubclass_Proc(McListBox::WM_MOUSEWHEEL, wheel(-360));   // the distance does not count
    EXPECT_EQ(box->topIndex(), 2);
    box->zSubclass_Proc(McListBox::WM_MOUSEWHEEL, wheel(120));
    EXPECT_EQ(box->topIndex(), 1);
    QWheelEvent ev(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.get(), &ev);
    EXPECT_EQ(box->topIndex(), 2);
}

// Three rows fit in the 100-pixel height, so the wheel neither moves the top row nor triggers a
// repaint.
TEST_F(MessageFixture, WheelDoesNothingWhenEveryRowFits)
{
    make(200, 100);
    fill(3);
    const int paints = box->paintCount();
    box->zSubclass_Proc(McListBox::WM_MOUSEWHEEL, wheel(-120));
    EXPECT_EQ(box->topIndex(), 0);
    EXPECT_EQ(box->paintCount(), paints);
}

// Forty 'W's overflow the 100-pixel width and bring up the horizontal bar. With flag 8 the wheel
// moves the horizontal value by 5 and leaves the top row alone.
TEST_F(MessageFixture, CtrlWheelScrollsSidewaysByTheHorizontalStep)
{
    make(100, 110);
    box->setAutoRefresh(false);
    for (int i = 0; i < 30; ++i) box->AddItem(QString(40, QChar('W')));
    box->Refresh();
    ASSERT_TRUE(box->scrollBars().ScrollVisible(0));
    box->zSubclass_Proc(McListBox::WM_MOUSEWHEEL, wheel(-120, 8));
    EXPECT_EQ(box->scrollBars().ScrollValue(0), 5);
    EXPECT_EQ(box->topIndex(), 0);
}

TEST_F(MessageFixture, ScrollMessagesRepaintOnlyWhenAPositionChanged)
{
    thirty();
    // Each step sends a scroll code and gives the top row and whether a repaint is expected. Code
    // 3 moves down by a page of 5 and code 2 moves up by one. Code 7 goes to 25 (30 rows minus a
    // 5-row page) and code 6 goes to 0. Codes 4 and 9 do not move the view. A code that leaves the
    // top row where it is never repaints.
    struct { int code; int top; bool paints; } steps[] = {
        {1, 1, true}, {0, 0, true}, {0, 0, false}, {3, 5, true}, {7, 25, true}, {7, 25, false},
        {1, 25, false}, {2, 20, true}, {6, 0, true}, {4, 0, false}, {9, 0, false},
    };
    for (auto& s : steps) {
        const int before = box->paintCount();
        box->zSubclass_Proc(McListBox::WM_VSCROLL, s.code);
        EXPECT_EQ(box->topIndex(), s.top) << s.code;
        EXPECT_EQ(box->paintCount() > before, s.paints) << s.code;
    }
}

// While the thumb is held, each new slider position moves the top row and repaints once. Releasing
// the thumb adds no paint, and a single-step action moves one more row.
TEST_F(MessageFixture, DraggingTheThumbRepaintsAtEachStep)
{
    thirty();
    QScrollBar* bar = box->scrollBars().widget(1);
    ASSERT_TRUE(bar->isVisible());
    const int before = box->paintCount();
    bar->setSliderDown(true);
    bar->setSliderPosition(7);
    EXPECT_EQ(box->topIndex(), 7);
    bar->setSliderPosition(9);
    EXPECT_EQ(box->topIndex(), 9);
    EXPECT_EQ(box->paintCount(), before + 2);
    bar->setSliderDown(false);
    EXPECT_EQ(box->paintCount(), before + 2);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);   // a press on the arrow
    EXPECT_EQ(box->topIndex(), 10);
}

// Switching between flat and standard bars keeps the scroll position and the range: ScrollMax
// still reads 29 afterwards.
TEST_F(MessageFixture, FlatOrStandardTheBarsKeepWorking)
{
    thirty();
    box->setFlatScrollBar(true);
    box->zSubclass_Proc(McListBox::WM_VSCROLL, 3);
    EXPECT_EQ(box->topIndex(), 5);
    box->setFlatScrollBar(false);
    box->zSubclass_Proc(McListBox::WM_VSCROLL, 1);
    EXPECT_EQ(box->topIndex(), 6);
    EXPECT_EQ(box->scrollBars().ScrollMax(1), 29);
}

// Enter is raised after the first Move, not before it. A Leave event raises Leave, and the next
// move raises Enter again.
TEST_F(MessageFixture, PointerEnteringAndLeavingRaisesItsEvents)
{
    thirty();
    QStringList log;
    box->MouseEnter = [&] { log << "Enter"; };
    box->MouseLeave = [&] { log << "Leave"; };
    box->MouseMove = [&](int&, int&, float&, float&) { log << "Move"; };
    move(QPointF(10, 10));
    move(QPointF(12, 10));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box.get(), &leave);
    move(QPointF(10, 10));
    EXPECT_EQ(log, (QStringList{"Move", "Enter", "Move", "Leave", "Move", "Enter"}));
}

// With user mode off, scroll messages are ignored and the top row stays at 0, yet the scroll bars
// are still attached.
TEST_F(MessageFixture, DesignTimeControlsAreNotHooked)
{
    box = std::make_unique<McListBox>();
    box->setUserMode(false);
    box->InitProperties();
    box->resize(200, 110);
    box->setAutoRefresh(false);
    for (int i = 0; i < 30; ++i) box->AddItem(QString::number(i));
    box->Refresh();
    box->zSubclass_Proc(McListBox::WM_VSCROLL, 1);
    EXPECT_EQ(box->topIndex(), 0);
    EXPECT_TRUE(box->scrollBars().attached());
}
