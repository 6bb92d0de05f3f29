/*
 * Checks FakeClock's timers and the Forms registry, which keeps one window per type. advance walks
 * the clock's time forward and fires each enabled timer as often as its interval fits, in order of
 * due time. Handlers may stop or delete their own timer while it runs. Forms::get loads a form on
 * first use and calls its Form_Load, and Forms::unload calls Form_Unload and keeps the form when
 * cancel comes back non-zero.
 */
#include "support/fake_platform.h"
#include "platform/forms.h"
#include <QPointer>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

// Over one second the 300 ms timer is due at 300, 600 and 900 ms, and the 1000 ms timer at 1000
// ms, giving b, b, b, a.
TEST(FakeClock, FiresDueTimersInOrderOfDueTime)
{
    FakeClock c;
    QStringList order;
    auto a = c.makeTimer(1000, [&] { order << "a"; }, true);
    auto b = c.makeTimer(300, [&] { order << "b"; }, true);
    c.advance(1s);
    EXPECT_EQ(order, (QStringList{"b", "b", "b", "a"}));
    EXPECT_EQ(c.now(), QDateTime(QDate(2026, 12, 14), QTime(10, 0, 1)));
}

// A 1 ms timer is expected to fire 64 times in one second, not 1000 times.
TEST(FakeClock, SubTickIntervalsRunAsLogicalTicks)
{
    FakeClock c;
    int ticks = 0;
    auto t = c.makeTimer(1, [&] { ++ticks; }, true);
    c.advance(1s);
    EXPECT_EQ(ticks, 64);
}

TEST(FakeClock, HandlerMayStopOrDestroyItsTimer)
{
    FakeClock c;
    int ticks = 0;
    std::unique_ptr<Timer> t;
    t = c.makeTimer(500, [&] { ++ticks; t.reset(); }, true);
    std::unique_ptr<Timer> other;
    other = c.makeTimer(500, [&] { ++ticks; other->setEnabled(false); }, true);
    c.advance(5s);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(c.enabledTimers(), 0);
}

// Disabling and enabling again at 900 ms restarts the period, so the first tick comes a full 1000
// ms after the re-enable. An interval of 0 stops all further ticks.
TEST(FakeClock, EnablingStartsAFreshPeriodAndZeroIntervalNeverTicks)
{
    FakeClock c;
    int ticks = 0;
    auto t = c.makeTimer(1000, [&] { ++ticks; }, true);
    c.advance(900ms);
    t->setEnabled(false);
    t->setEnabled(true);
    c.advance(900ms);
    EXPECT_EQ(ticks, 0);
    c.advance(100ms);
    EXPECT_EQ(ticks, 1);
    t->setInterval(0);
    c.advance(10s);
    EXPECT_EQ(ticks, 1);
}

namespace {
struct frmProbe : QWidget {
    static inline int loads = 0, unloads = 0;
    bool refuse = false;
    void Form_Load() { ++loads; }
    void Form_Unload(int& cancel) { ++unloads; cancel = refuse ? 1 : 0; }
};
} // namespace

TEST(Forms, OneInstanceLoadedOnFirstReferenceAndUnloadCanBeRefused)
{
    FakePlatform fp;
    frmProbe::loads = frmProbe::unloads = 0;
    EXPECT_FALSE(Forms::isLoaded<frmProbe>());
    frmProbe& a = Forms::get<frmProbe>();
    EXPECT_EQ(&a, &Forms::get<frmProbe>());
    EXPECT_EQ(frmProbe::loads, 1);
    EXPECT_FALSE(a.isVisible());
    a.refuse = true;
    EXPECT_FALSE(Forms::unload<frmProbe>());
    EXPECT_TRUE(Forms::isLoaded<frmProbe>());
    a.refuse = false;
    EXPECT_TRUE(Forms::unload<frmProbe>());
    EXPECT_FALSE(Forms::isLoaded<frmProbe>());
    // A get after a successful unload makes a new instance, so Form_Load runs a second time.
    Forms::get<frmProbe>();
    EXPECT_EQ(frmProbe::loads, 2);
}

namespace {
// A window with a timer of the platform's clock, as the output window has.
struct frmTimed : QWidget {
    std::unique_ptr<Timer> timer = platform().clock().createTimer();
};
} // namespace

// Unloading only schedules a window's deletion. The window must go with the test's platform: deleted in a later
// test of the same program, its timer would reach for a clock that is gone.
TEST(Forms, AWindowUnloadedDuringATestGoesWithItsPlatform)
{
    QPointer<frmTimed> w;
    {
        FakePlatform fp;
        w = &Forms::get<frmTimed>();
        EXPECT_TRUE(Forms::unload<frmTimed>());
        // unload has returned true, but the window still exists until its scheduled deletion,
        // which the end of the platform's scope must carry out.
        EXPECT_FALSE(w.isNull());
    }
    EXPECT_TRUE(w.isNull());
}
