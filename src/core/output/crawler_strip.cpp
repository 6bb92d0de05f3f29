#include "crawler_strip.h"
#include "frmPlayer.h"
#include "crawler_values.h"
#include "twips_geometry.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace station {

StripTimer::StripTimer(Clock& clock) : clock_(clock), wake_(clock.createTimer())
{
    wake_->onTick = [this] { catchUp(); };
}

StripTimer::~StripTimer() { *alive_ = false; }

qint64 StripTimer::period() const
{
    return interval_ <= 0 ? 0 : std::max<qint64>(qint64(interval_) * 1000, kLogicalTickMicros);
}

void StripTimer::restart()
{
    epoch_ = clock_.elapsedMicros();
    done_ = 0;
}

void StripTimer::setInterval(int ms)
{
    interval_ = std::max(0, ms);
    restart();
    wake_->setInterval(interval_);
}

void StripTimer::setEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    restart();
    wake_->setEnabled(on);
}

void StripTimer::catchUp()
{
    const qint64 p = period();
    if (!enabled_ || p == 0) return;
    qint64 due = (clock_.elapsedMicros() - epoch_) / p - done_;
    if (due > kMaxCatchUp) {
        done_ += due - kMaxCatchUp;
        due = kMaxCatchUp;
    }
    const qint64 epoch = epoch_;
    auto alive = alive_;
    for (qint64 i = 0; i < due; ++i) {
        ++done_;
        if (onTick) {
            auto tick = onTick;
            tick();
        }
        // The handler may have switched the timer off or restarted it: its ticks then count afresh.
        if (!*alive || !enabled_ || epoch_ != epoch) return;
    }
}

double StripTimer::fraction() const
{
    const qint64 p = period();
    if (!enabled_ || p == 0) return 0;
    const qint64 into = clock_.elapsedMicros() - epoch_ - done_ * p;
    return std::clamp(double(into) / double(p), 0.0, 1.0);
}

CrawlerStrip::CrawlerStrip(frmPlayer& w) : w_(w)
{
    frames_.setTimerType(Qt::PreciseTimer);
    connect(&frames_, &QTimer::timeout, this, [this] { frame(); });
}

void CrawlerStrip::start()
{
    double hz = 60;
    if (const QScreen* s = w_.screen()) hz = s->refreshRate();
    if (!(hz >= 20 && hz <= 500)) hz = 60;
    frames_.start(std::max(1, int(1000.0 / hz)));
}

void CrawlerStrip::stop() { frames_.stop(); }

int CrawlerStrip::paintedLeft() const
{
    double left = w_.PicLeft();
    auto* t = static_cast<StripTimer*>(w_.Timer1.get());
    // Where the next step will take the picture, in proportion to the time already run towards it; a picture that
    // has left the strip waits for the next ad where it is.
    if (t && t->isEnabled() && !(left < -tw::Width(w_.Pic)))
        left -= heldStripSpeed() * t->fraction();
    return twipsToPixels(left, tw::perPixelX());
}

void CrawlerStrip::frame()
{
    if (auto* t = static_cast<StripTimer*>(w_.Timer1.get())) t->catchUp();
    if (!w_.Pic || !w_.PicAd || w_.PicAd->isHidden()) return;   // nothing to paint with the strip switched off
    const int left = paintedLeft();
    if (left != w_.Pic->x()) w_.Pic->move(left, w_.Pic->y());
    if (onFrame) onFrame(platform().clock().elapsedMicros(), left);
}

} // namespace station
