// The window messages the list control handles after the window's own handling: the auto-refresh timer, the scroll
// bars' messages, the mouse wheel (one line per message, Ctrl for the horizontal bar), and the pointer entering and
// leaving the control. Qt's own event handling routes them here.
#include "listcontrol/mc_listbox.h"
#include "listcontrol/scroll_bar_layer.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include <QWheelEvent>
#include <algorithm>

namespace station {

using namespace mc;

// Turns scroll-bar actions, wheel turns, timer ticks and pointer moves into changes of the two
// bars, refreshes and enter/leave events. InitSubclass enables handling only in user mode, and
// until then zSubclass_Proc ignores every message. The wheel and the bars are packed as messages
// and go through zSubclass_Proc, which moves a bar and redraws only if a bar value changed. The
// top visible row is the vertical bar's value.
int McListBox::topIndex() const { return bars_->ScrollValue(1); }

void McListBox::InitSubclass()
{
    // Runs once: a second call finds the bars attached and leaves canTrack_, subclassed_ and the
    // popup as they are.
    if (bars_->attached()) return;
    canTrack_ = userMode_;
    subclassed_ = canTrack_;
    bars_->AttachScrollBars(this);
    CreatePopup();
}

void McListBox::armRefreshTimer()
{
    // Without an installed platform there is no clock, so no timer and no auto refresh.
    if (!Platform::installed()) return;
    if (!refreshTimer_) refreshTimer_ = platform().clock().makeTimer(1, [this] { zSubclass_Proc(WM_TIMER, 1); });
    // Arming again starts a fresh period: a burst of additions is laid out once, after the last of them.
    refreshTimer_->setEnabled(false);
    refreshTimer_->setInterval(1);
    refreshTimer_->setEnabled(true);
    refreshTicks_ = 0;
}

void McListBox::onScrollAction(int bar, int code) { zSubclass_Proc(bar == 0 ? WM_HSCROLL : WM_VSCROLL, code); }

void McListBox::zSubclass_Proc(unsigned msg, qint64 wParam, qint64)
{
    if (!subclassed_ || ended_) return;
    const int h0 = bars_->ScrollValue(0), v0 = bars_->ScrollValue(1);
    int bar = -1, code = -1;
    switch (msg) {
    case WM_TIMER:
        // The fifth tick after the last arming stops the timer and refreshes, so Refresh waits
        // five one-millisecond intervals after the last arming.
        if (++refreshTicks_ == 5) {
            if (refreshTimer_) refreshTimer_->setEnabled(false);
            refreshTicks_ = 0;
            Refresh();
        }
        break;
    case WM_HSCROLL: case WM_VSCROLL:
        bar = msg == WM_HSCROLL ? 0 : 1;
        code = int(wParam & 0xFFFF);
        break;
    case WM_MOUSEWHEEL:
        if (ListCount() > visibleRows_) {
            // Only when there are more items than visible rows. The low word holds the key and
            // button flags, and bit 8 (Ctrl) picks the horizontal bar; a negative delta in the
            // high word makes the value negative and steps one line down (code 1).
            bar = (wParam & 0xFFFF) & 8 ? 0 : 1;
            code = qint32(quint32(wParam)) < 0 ? 1 : 0;
        }
        break;
    default: break;
    }
    if (bar >= 0) {
        const int v = bars_->ScrollValue(bar), s = bars_->ScrollSmallChange(bar);
        const int page = bars_->ScrollLargeChange(bar);
        bool set = true;
        int pos = v;
        switch (code) {
        case 0:
            // Line steps are clamped to the bar's range and applied only while the bar is visible;
            // page steps go to setScrollValue unclamped.
            set = bars_->ScrollVisible(bar);
            pos = std::max(v - s, bars_->ScrollMin(bar));
            break;
        case 1:
            set = bars_->ScrollVisible(bar);
            pos = std::min(v + s, bars_->ScrollMax(bar));
            break;
        case 2: pos = v - page; break;
        case 3: pos = v + page; break;
        case 5: pos = bars_->trackPosition(bar); break;
        case 6: pos = bars_->ScrollMin(bar); break;
        case 7: pos = bars_->ScrollMax(bar); break;
        default: set = false; break;
        }
        if (set) bars_->setScrollValue(bar, pos);
        // Comparing both bars with their values before the step spares a repaint when nothing
        // moved.
        if (bars_->ScrollValue(0) != h0 || bars_->ScrollValue(1) != v0) Redraw();
    }
    switch (msg) {
    case WM_MOUSEMOVE:
        // MouseEnter fires once per stay; the leave message clears the flag.
        if (!mouseInside_) {
            mouseInside_ = true;
            StartTracking();
            if (MouseEnter) MouseEnter();
        }
        break;
    case WM_MOUSEWHEEL: hidePopup(); break;
    case WM_MOUSELEAVE:
        mouseInside_ = false;
        hidePopup();
        if (MouseLeave) MouseLeave();
        break;
    default: break;
    }
}

void McListBox::wheelEvent(QWheelEvent* e)
{
    noteInput(e->modifiers(), e->buttons());
    const int dy = e->angleDelta().y();
    if (dy == 0) {
        e->ignore();
        return;
    }
    int flags = 0;
    if (e->modifiers() & Qt::ControlModifier) flags |= 8;
    if (e->modifiers() & Qt::ShiftModifier) flags |= 4;
    if (e->buttons() & Qt::LeftButton) flags |= 1;
    if (e->buttons() & Qt::RightButton) flags |= 2;
    if (e->buttons() & Qt::MiddleButton) flags |= 16;
    // The delta goes in the high 16 bits and the flags in the low 16; e.g. dy -120 with Ctrl gives
    // 0xFF880008, a negative value, so the horizontal bar steps one line on.
    const qint32 w = qint32((quint32(quint16(qint16(std::clamp(dy, -32768, 32767)))) << 16) | quint32(flags));
    zSubclass_Proc(WM_MOUSEWHEEL, w);
    e->accept();
}

void McListBox::leaveEvent(QEvent* e)
{
    zSubclass_Proc(WM_MOUSELEAVE);
    QWidget::leaveEvent(e);
}

} // namespace station
