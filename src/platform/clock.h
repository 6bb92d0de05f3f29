#pragma once
// Time as the station sees it: the time of day, and timers that tick like the window timers the station is built
// around (an interval in milliseconds, switched on and off, ticking again and again while on).
#include <QDateTime>
#include <functional>
#include <memory>

namespace station {

// The shortest period a timer really ticks at. Intervals below it (the 1 ms timers of the crawler, the rotations and
// the list refresh) run as logical ticks of this length: the speeds of those features were tuned to it.
inline constexpr qint64 kLogicalTickMicros = 15625;

class Timer {
public:
    virtual ~Timer() = default;
    // Setting the interval or switching the timer on starts a fresh period. An interval of 0 never ticks.
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
    // Runs once per elapsed period. For intervals below one logical tick it runs once per elapsed logical tick,
    // so a late wake-up catches up (at most kMaxCatchUp times in one go).
    std::function<void()> onTick;
    static constexpr int kMaxCatchUp = 8;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;               // local date and time
    virtual qint64 elapsedMicros() const = 0;        // monotonic, for measuring and for logical ticks
    virtual std::unique_ptr<Timer> createTimer() = 0;
    // Convenience: a timer with its interval, handler and state set.
    std::unique_ptr<Timer> makeTimer(int intervalMs, std::function<void()> tick, bool enabled = false)
    {
        auto t = createTimer();
        t->onTick = std::move(tick);
        t->setInterval(intervalMs);
        t->setEnabled(enabled);
        return t;
    }
};

} // namespace station
