#pragma once
// Virtual time: advance() moves the clock and fires every due timer in the order of its due time, so a test can run
// a whole broadcast day in a moment and never sleeps.
#include "platform/clock.h"
#include <chrono>
#include <vector>

namespace station::testing {

class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    ~FakeClock() override;
    QDateTime now() const override;
    qint64 elapsedMicros() const override { return micros_; }
    std::unique_ptr<Timer> createTimer() override;

    void advance(std::chrono::microseconds d);
    void advanceMs(qint64 ms) { advance(std::chrono::milliseconds(ms)); }
    void advanceTo(const QDateTime& t);      // no effect when t is not later than now
    // Moves the wall clock without running time (a clock change): no timer fires, the next ticks see the new time.
    void jump(std::chrono::seconds d);
    int enabledTimers() const;

    struct Entry;
private:
    friend class FakeTimer;
    QDateTime start_;
    qint64 micros_ = 0;
    qint64 wallOffsetMicros_ = 0;
    std::vector<Entry*> timers_;
};

} // namespace station::testing
