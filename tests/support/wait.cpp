#include "wait.h"
#include <QDeadlineTimer>
#include <QTest>

namespace station::testing {

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(10);   // processes events, deferred deletions included, while it waits
    }
    return true;
}

} // namespace station::testing
