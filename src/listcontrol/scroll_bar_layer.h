#pragma once
// The two scroll bars of the list control (0 horizontal, 1 vertical) with the window system's scroll information:
// a range (minimum, maximum), a page and a position that can go from the minimum to maximum - page + 1. The layer
// keeps that information for its window and shows it on two Qt scroll bars; a press on a bar comes back as the
// window system's scroll code through onScroll. While detached, every call does nothing and reads give 0.
#include <QObject>
#include <QRect>
#include <array>
#include <functional>

class QScrollBar;
class QWidget;

namespace station::mc {

class ScrollBarLayer : public QObject {
public:
    explicit ScrollBarLayer(QWidget* window);

    void AttachScrollBars(QWidget* window);
    void DetachScrollBars();
    void InitFlatScroll();
    bool attached() const { return attached_; }
    bool StandardBars = true;   // standard or flat bars; both look alike here
    void setScrollStyle(int style);

    bool ScrollVisible(int bar) const { return visibleFlag_[idx(bar)]; }
    void setScrollVisible(int bar, bool on);
    void setScrollEnabled(int bar, bool on);
    int ScrollSmallChange(int bar) const { return small_[idx(bar)]; }
    void setScrollSmallChange(int bar, int v) { small_[idx(bar)] = v; }
    int ScrollMin(int bar) const;
    int ScrollMax(int bar) const;
    void setScrollMax(int bar, int v);
    int ScrollValue(int bar) const;
    void setScrollValue(int bar, int v);
    int ScrollLargeChange(int bar) const;
    void setScrollLargeChange(int bar, int v);
    int trackPosition(int bar) const;

    // What the window shows (independent of the layer's own flags): for tests and layout.
    bool barShown(int bar) const { return info_[idx(bar)].shown; }
    bool barEnabled(int bar) const { return info_[idx(bar)].enabled; }
    QScrollBar* widget(int bar) const { return info_[idx(bar)].widget; }
    int extent() const;

    // Places the shown bars along the right (or left) and bottom edge of inner; returns what is left (the client
    // area).
    QRect layout(const QRect& inner, bool verticalOnLeft = false);

    std::function<void(int bar, int code)> onScroll;    // a scroll message from a bar, with its scroll code
    std::function<void()> onShownChanged;               // a bar was shown or hidden: the client area changed

private:
    // The scroll information that belongs to the window (it survives detaching).
    struct Info {
        int min = 0, max = 0, page = 0, pos = 0, track = 0;
        bool shown = false, enabled = true;
        QScrollBar* widget = nullptr;
    };
    static int idx(int bar) { return bar == 0 ? 0 : 1; }
    void clampPos(Info& i);
    void push(int bar);
    void action(int bar, int qtAction);

    QWidget* window_;
    bool attached_ = false;
    int style_ = 0;
    std::array<Info, 2> info_;
    std::array<bool, 2> visibleFlag_{false, false};
    std::array<int, 2> small_{0, 0};
};

} // namespace station::mc
