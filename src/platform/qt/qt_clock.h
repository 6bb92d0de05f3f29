#pragma once
// The real clock and window timers, on Qt's event loop.
#include "platform/clock.h"
#include <QElapsedTimer>

namespace station {

class QtClock : public Clock {
public:
    QtClock() { started_.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 elapsedMicros() const override { return started_.nsecsElapsed() / 1000; }
    std::unique_ptr<Timer> createTimer() override;

private:
    QElapsedTimer started_;
};

} // namespace station
