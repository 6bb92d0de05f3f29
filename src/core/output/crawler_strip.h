#pragma once
// The crawler strip's clock. The scroll step was tuned to a window timer that really ticked every 15.625 ms, so the
// strip moves by whole logical ticks of that length counted from the moment its timer was switched on: a late wake-up
// runs the ticks it missed, and whoever asks first (the timer, or the painter before a frame) runs them. Between
// ticks the picture is painted where the running step would have taken it by now, so it moves on every displayed
// frame at an even speed.
#include "platform/clock.h"
#include <QObject>
#include <QTimer>
#include <memory>

namespace station {

class frmPlayer;

// The timer behind frmPlayer::Timer1: a platform timer whose ticks are counted from elapsed time.
class StripTimer : public Timer {
public:
    explicit StripTimer(Clock& clock);
    ~StripTimer() override;
    void setInterval(int ms) override;
    int interval() const override { return interval_; }
    void setEnabled(bool on) override;
    bool isEnabled() const override { return enabled_; }

    // Runs every tick due by now (at most kMaxCatchUp; older ones are dropped).
    void catchUp();
    // How far the clock is into the next tick, 0..1 (0 while off).
    double fraction() const;

private:
    qint64 period() const;
    void restart();
    Clock& clock_;
    std::unique_ptr<Timer> wake_;
    int interval_ = 0;
    bool enabled_ = false;
    qint64 epoch_ = 0, done_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Paints the scrolling picture at the display rate while the window is shown.
class CrawlerStrip : public QObject {
public:
    explicit CrawlerStrip(frmPlayer& w);
    void start();          // window shown
    void stop();           // window hidden
    bool running() const { return frames_.isActive(); }
    void frame();          // one displayed frame: run due ticks, place the picture
    // Pixel left edge the picture is painted at for a running fraction of the next tick.
    int paintedLeft() const;
    // Frames painted and their times (elapsed micros), for measuring the strip.
    std::function<void(qint64 micros, int left)> onFrame;

private:
    frmPlayer& w_;
    QTimer frames_;
};

} // namespace station
