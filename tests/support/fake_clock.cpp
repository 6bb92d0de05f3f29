/*
 * Virtual time is a microsecond counter plus a wall offset. Each FakeTimer puts a pointer to its
 * Entry in the clock's list when built and takes it out when destroyed. advance repeatedly fires
 * the earliest-due enabled timer up to the target, moving its due time on by one period before
 * calling the handler. restart recomputes period and due time from the counter whenever the
 * interval or enabled state changes; jump moves only wall time.
 */
#include "fake_clock.h"
#include <algorithm>

namespace station::testing {

// Owned by its FakeTimer; the clock keeps raw pointers, and each timer keeps a reference to the
// clock, so the clock must outlive its timers.
struct FakeClock::Entry {
    qint64 due = 0;
    qint64 period = 0;   // micros; 0 = never
    bool enabled = false;
    int interval = 0;
    class FakeTimer* timer = nullptr;
};

class FakeTimer : public Timer {
public:
    FakeTimer(FakeClock& c) : clock_(c)
    {
        entry_.timer = this;
        clock_.timers_.push_back(&entry_);
    }
    ~FakeTimer() override
    {
        auto& v = clock_.timers_;
        v.erase(std::remove(v.begin(), v.end(), &entry_), v.end());
    }
    void setInterval(int ms) override
    {
        // Negative intervals clamp to 0, which gives period 0, so the timer never fires.
        entry_.interval = std::max(0, ms);
        restart();
    }
    int interval() const override { return entry_.interval; }
    void setEnabled(bool on) override
    {
        // Enabling an already enabled timer keeps its count running; only a real change restarts
        // it.
        if (on == entry_.enabled) return;
        entry_.enabled = on;
        restart();
    }
    bool isEnabled() const override { return entry_.enabled; }
    void restart()
    {
        const qint64 p = qint64(entry_.interval) * 1000;
        // Interval 0 never fires; any other interval is at least kLogicalTickMicros long, e.g. 1
        // ms gives 1000 micros, raised to that minimum if smaller.
        entry_.period = entry_.interval == 0 ? 0 : std::max(p, kLogicalTickMicros);
        entry_.due = clock_.micros_ + entry_.period;
    }

    FakeClock& clock_;
    FakeClock::Entry entry_;
};

FakeClock::FakeClock(QDateTime start) : start_(std::move(start)) {}
FakeClock::~FakeClock() = default;

// The wall offset moves now() without touching elapsedMicros() or any due time.
QDateTime FakeClock::now() const { return start_.addMSecs((micros_ + wallOffsetMicros_) / 1000); }

std::unique_ptr<Timer> FakeClock::createTimer() { return std::make_unique<FakeTimer>(*this); }

void FakeClock::advance(std::chrono::microseconds d)
{
    const qint64 target = micros_ + d.count();
    for (;;) {
        Entry* next = nullptr;
        // Picks the smallest due time not past the target; with equal due times, the timer
        // registered first wins because the comparison is strict.
        for (Entry* e : timers_)
            if (e->enabled && e->period > 0 && e->due <= target && (!next || e->due < next->due)) next = e;
        if (!next) break;
        micros_ = std::max(micros_, next->due);
        next->due += next->period;     // before the tick: the handler may restart or destroy the timer
        if (next->timer->onTick) {
            auto tick = next->timer->onTick;  // the handler may replace or destroy it
            // The outer loop scans again after each tick, so timers a handler creates, restarts or
            // destroys are seen; e.g. a 100 ms timer over a 250 ms advance fires at 100 and 200.
            tick();
        }
    }
    // The clock always ends exactly at the target, whether or not any timer fired.
    micros_ = target;
}

void FakeClock::advanceTo(const QDateTime& t)
{
    const qint64 ms = now().msecsTo(t);
    if (ms > 0) advance(std::chrono::milliseconds(ms));
}

void FakeClock::jump(std::chrono::seconds d) { wallOffsetMicros_ += qint64(d.count()) * 1000000; }

int FakeClock::enabledTimers() const
{
    // Counts timers that could fire: enabled ones with a nonzero period.
    return int(std::count_if(timers_.begin(), timers_.end(), [](Entry* e) { return e->enabled && e->period > 0; }));
}

} // namespace station::testing
