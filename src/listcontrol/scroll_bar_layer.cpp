/*
 * Keeps window-system scroll information for the horizontal (0) and vertical (1) bars in info_ and
 * mirrors it on two Qt scroll bars created hidden with the layer. Setters change info_, clampPos
 * keeps page and position within the range, and push copies the result onto the widget with its
 * signals blocked. A user action comes back through action as a scroll code for onScroll, after
 * which push puts the widget back to the stored position. Most setters and reads do nothing until
 * AttachScrollBars has been given a window, and layout places the shown bars and returns the
 * client area.
 */
#include "scroll_bar_layer.h"
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace station::mc {

// Each bar starts hidden and unfocusable, and push gives it the empty 0..0 range.
ScrollBarLayer::ScrollBarLayer(QWidget* window) : QObject(window), window_(window)
{
    for (int bar = 0; bar < 2; ++bar) {
        auto* w = new QScrollBar(bar == 0 ? Qt::Horizontal : Qt::Vertical, window);
        w->setFocusPolicy(Qt::NoFocus);
        w->hide();
        connect(w, &QAbstractSlider::actionTriggered, this, [this, bar](int a) { action(bar, a); });
        info_[size_t(bar)].widget = w;
        push(bar);
    }
}

// Attached only when a window is given. Detaching keeps info_, so the values come back on
// reattach.
void ScrollBarLayer::AttachScrollBars(QWidget* window)
{
    DetachScrollBars();
    window_ = window;
    attached_ = window != nullptr;
    InitFlatScroll();
}

void ScrollBarLayer::DetachScrollBars()
{
    if (!attached_) return;
    attached_ = false;
}

void ScrollBarLayer::InitFlatScroll()
{
    // Flat bars are always available here, so the layer keeps the kind it was given.
    setScrollStyle(style_);
}

void ScrollBarLayer::setScrollStyle(int style)
{
    // While StandardBars is true the style is left unchanged.
    if (StandardBars) return;
    style_ = style;
}

int ScrollBarLayer::extent() const
{
    // Without a window, 16 pixels is used.
    return window_ ? window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window_) : 16;
}

void ScrollBarLayer::setScrollVisible(int bar, bool on)
{
    // The requested flag is kept even while detached, so ScrollVisible reads it back.
    // onShownChanged fires only when the shown state really changes.
    visibleFlag_[idx(bar)] = on;
    if (!attached_) return;
    Info& i = info_[idx(bar)];
    if (i.shown == on) return;
    i.shown = on;
    if (onShownChanged) onShownChanged();
}

void ScrollBarLayer::setScrollEnabled(int bar, bool on)
{
    if (!attached_) return;
    info_[idx(bar)].enabled = on;
    push(bar);
}

int ScrollBarLayer::ScrollMin(int bar) const { return attached_ ? info_[idx(bar)].min : 0; }
int ScrollBarLayer::ScrollMax(int bar) const { return attached_ ? info_[idx(bar)].max : 0; }
int ScrollBarLayer::ScrollValue(int bar) const { return attached_ ? info_[idx(bar)].pos : 0; }
int ScrollBarLayer::ScrollLargeChange(int bar) const { return attached_ ? info_[idx(bar)].page : 0; }
int ScrollBarLayer::trackPosition(int bar) const { return attached_ ? info_[idx(bar)].track : 0; }

void ScrollBarLayer::clampPos(Info& i)
{
    // The page is limited to the range size, and the position to min through max - page + 1. min
    // 0, max 100 and page 10 allow positions up to 91. The track follows the position.
    i.page = std::clamp(i.page, 0, std::max(0, i.max - i.min + 1));
    const int top = std::max(i.min, i.max - std::max(i.page - 1, 0));
    i.pos = std::clamp(i.pos, i.min, top);
    i.track = i.pos;
}

void ScrollBarLayer::setScrollMax(int bar, int v)
{
    if (!attached_) return;
    Info& i = info_[idx(bar)];
    // The page is added: the position can then go up to v + 1.
    i.max = std::max(i.min, v + i.page);
    clampPos(i);
    push(bar);
}

void ScrollBarLayer::setScrollValue(int bar, int v)
{
    if (!attached_) return;
    Info& i = info_[idx(bar)];
    if (v == i.pos) return;
    i.pos = v;
    clampPos(i);
    push(bar);
}

void ScrollBarLayer::setScrollLargeChange(int bar, int v)
{
    if (!attached_) return;
    Info& i = info_[idx(bar)];
    // Maximum minus page stays as it was.
    i.max = i.max - i.page + v;
    i.page = v;
    if (i.max < i.min) i.max = i.min;
    clampPos(i);
    push(bar);
}

void ScrollBarLayer::push(int bar)
{
    Info& i = info_[idx(bar)];
    QScrollBar* w = i.widget;
    if (!w) return;
    // Blocked so the stored values written to the widget are not reported back as slider signals.
    const QSignalBlocker block(w);
    // Qt's maximum is the highest position, which is max - page + 1. Page and single step are at
    // least 1.
    w->setRange(i.min, std::max(i.min, i.max - std::max(i.page - 1, 0)));
    w->setPageStep(std::max(1, i.page));
    w->setSingleStep(std::max(1, small_[idx(bar)]));
    w->setValue(i.pos);
    w->setEnabled(i.enabled);
}

void ScrollBarLayer::action(int bar, int qtAction)
{
    Info& i = info_[idx(bar)];
    int code = -1;
    switch (qtAction) {
    case QAbstractSlider::SliderSingleStepSub: code = 0; break;
    case QAbstractSlider::SliderSingleStepAdd: code = 1; break;
    case QAbstractSlider::SliderPageStepSub: code = 2; break;
    case QAbstractSlider::SliderPageStepAdd: code = 3; break;
    // A drag records the slider's position as the track value. The position itself changes only if
    // the handler sets it. Other Qt actions produce no code.
    case QAbstractSlider::SliderMove: code = 5; i.track = i.widget->sliderPosition(); break;
    case QAbstractSlider::SliderToMinimum: code = 6; break;
    case QAbstractSlider::SliderToMaximum: code = 7; break;
    default: break;
    }
    if (code >= 0 && onScroll) onScroll(bar, code);
    // Whatever the handler decided, the bar shows the window's position.
    push(bar);
}

QRect ScrollBarLayer::layout(const QRect& inner, bool verticalOnLeft)
{
    // The vertical bar spans the client height and the horizontal bar the client width. The corner
    // square where both meet is left uncovered. Negative client sizes become 0.
    const int ext = extent();
    const bool h = info_[0].shown, v = info_[1].shown;
    QRect client = inner;
    if (v) {
        if (verticalOnLeft) client.setLeft(inner.left() + ext);
        else client.setRight(inner.right() - ext);
    }
    if (h) client.setBottom(inner.bottom() - ext);
    if (QScrollBar* w = info_[1].widget) {
        w->setVisible(v);
        if (v) w->setGeometry(verticalOnLeft ? inner.left() : inner.right() - ext + 1, inner.top(), ext, client.height());
    }
    if (QScrollBar* w = info_[0].widget) {
        w->setVisible(h);
        if (h) w->setGeometry(client.left(), inner.bottom() - ext + 1, client.width(), ext);
    }
    if (client.width() < 0) client.setWidth(0);
    if (client.height() < 0) client.setHeight(0);
    return client;
}

} // namespace station::mc
