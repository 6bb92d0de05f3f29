/*
 * Timers on Qt's event loop, made by QtClock::createTimer. An interval of a logical tick or more
 * fires onTick straight from QTimer. A shorter one polls every 8 ms and delivers one tick for each
 * whole kLogicalTickMicros passed since lastTick_, at most kMaxCatchUp of them. A new interval or
 * enabling restarts counting from now.
 */
#include "qt_clock.h"
#include <QTimer>
#include <algorithm>

namespace station {

namespace {

class QtTimer : public Timer {
public:
    explicit QtTimer(const QtClock& clock) : clock_(clock)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { fired(); });
    }
    ~QtTimer() override { *alive_ = false; }

    void setInterval(int ms) override
    {
        interval_ = std::max(0, ms);
        restart();
    }
    int interval() const override { return interval_; }
    void setEnabled(bool on) override
    {
        if (on == enabled_) return;
        enabled_ = on;
        restart();
    }
    bool isEnabled() const override { return enabled_; }

private:
    // The multiply is done in qint64 so a large interval cannot overflow int.
    bool logical() const { return qint64(interval_) * 1000 < kLogicalTickMicros; }

    void restart()
    {
        timer_.stop();
        // While the timer is disabled or the interval is 0, QTimer stays stopped.
        if (!enabled_ || interval_ == 0) return;
        lastTick_ = clock_.elapsedMicros();
        // Sub-tick intervals wake a little more often than a logical tick so that no tick is lost to jitter.
        timer_.start(logical() ? 8 : interval_);
    }

    void fired()
    {
        if (!logical()) {
            if (onTick) onTick();
            return;
        }
        const qint64 now = clock_.elapsedMicros();
        // Only whole ticks count; lastTick_ moves on by just those ticks, so the remainder carries
        // into the next poll.
        qint64 due = (now - lastTick_) / kLogicalTickMicros;
        if (due <= 0) return;
        // After a long stall the backlog is dropped: at most kMaxCatchUp ticks are delivered, and
        // counting starts again from now.
        if (due > kMaxCatchUp) {
            lastTick_ = now;
            due = kMaxCatchUp;
        } else {
            lastTick_ += due * kLogicalTickMicros;
        }
        // The copy keeps the flag readable even if onTick destroys this timer. The loop also stops
        // when onTick disables the timer or raises the interval past a tick.
        auto alive = alive_;
        for (qint64 i = 0; i < due && *alive && enabled_ && logical(); ++i)
            if (onTick) onTick();
    }

    const QtClock& clock_;
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
    qint64 lastTick_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace

std::unique_ptr<Timer> QtClock::createTimer() { return std::make_unique<QtTimer>(*this); }

} // namespace station
