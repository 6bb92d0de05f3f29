/*
 * WebFeedRefresh counts on a one-second timer and skips the seconds when onAir says the page is
 * off air. When the count reaches the period, it calls reload and starts counting again from zero.
 */
#include "web_feed_refresh.h"
#include "core/convert/convert.h"
#include "core/convert/value_notes.h"
#include "core/store/store.h"
#include "webfeed/web_feed_files.h"
#include <algorithm>

namespace station {

WebFeedRefresh::WebFeedRefresh(Clock& clock, std::function<void()> reload, std::function<bool()> onAir)
    : reload_(std::move(reload)), onAir_(std::move(onAir))
{
    timer_ = clock.makeTimer(1000, [this] { tick(); });
}

int WebFeedRefresh::secondsOf(const QString& periodText)
{
    // The leading number counts as minutes, so "5 Min" gives 300 seconds. The result is clamped
    // between 0 and one 366-day year, which is 31,622,400 seconds.
    const double s = convert::leadingNumber(periodText) * 60;
    return int(std::clamp<double>(double(convert::roundHalfEven(s)), 0, 24.0 * 3600 * 366));
}

void WebFeedRefresh::loadStored()
{
    OpenAppFile(kPageSettingsIni);
    const QString on = IniApp().ReadValue(QStringLiteral("Settings"), QStringLiteral("Refresh"));
    const QString period = IniApp().ReadValue(QStringLiteral("Settings"), QStringLiteral("Min"));
    setPeriodSeconds(secondsOf(period));
    // Only a Refresh value whose leading number is exactly 1 switches the refresh on.
    setOn(convert::saturatedInt(convert::leadingNumber(on)) == 1);
}

void WebFeedRefresh::setOn(bool on)
{
    // Switched on again while on, the timer would start a fresh second: the count goes on undisturbed instead.
    if (timer_->isEnabled() != on) timer_->setEnabled(on);
}

bool WebFeedRefresh::isOn() const { return timer_->isEnabled(); }

void WebFeedRefresh::setPeriodSeconds(int seconds) { periodSeconds_ = std::max(0, seconds); }

void WebFeedRefresh::tick()
{
    if (onAir_ && !onAir_()) return;
    // A period of 0 or 1 reloads on every counted second, because the count is already 1 after its
    // first increment.
    if (++counter_ < periodSeconds_) return;
    counter_ = 0;
    if (reload_) reload_();
}

} // namespace station
