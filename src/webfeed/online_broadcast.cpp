#include "online_broadcast.h"
#include <cmath>

namespace station {

int OnlineBroadcast::retryDelaySeconds(int attempt)
{
    if (attempt <= 1) return 1;
    if (attempt >= 6) return 30;
    return 1 << (attempt - 1);   // 2, 4, 8, 16
}

OnlineBroadcast::OnlineBroadcast(Clock& clock, Output output, QObject* parent)
    : QObject(parent), clock_(clock), out_(std::move(output))
{
    watchdog_ = clock_.makeTimer(1000, [this] { watch(); });
    retry_ = clock_.makeTimer(1000, [this] { reconnect(); });
}

OnlineBroadcast::~OnlineBroadcast() = default;

void OnlineBroadcast::start(const QString& url, const QString& caption)
{
    retry_->setEnabled(false);
    waiting_ = false;
    attempt_ = 0;
    message_.clear();
    url_ = url;
    onAir_ = true;
    if (out_.showLayer) out_.showLayer(true);
    if (MediaPlayer* s = stream()) s->setUrl(url);
    if (out_.setCaption) out_.setCaption(caption);
    lastPosition_ = -1;
    lastProgress_ = seconds();
    // An empty address shows an empty layer: there is nothing to watch or to reconnect.
    watchdog_->setEnabled(!url.isEmpty());
    if (MediaPlayer* p = programme()) p->setMute(true);
}

void OnlineBroadcast::stop()
{
    watchdog_->setEnabled(false);
    retry_->setEnabled(false);
    waiting_ = false;
    attempt_ = 0;
    message_.clear();
    if (MediaPlayer* s = stream()) s->stop();
    offAir();
}

// The layer down and the programme's sound back; the stream itself is left to the caller.
void OnlineBroadcast::offAir()
{
    onAir_ = false;
    if (out_.showLayer) out_.showLayer(false);
    if (MediaPlayer* p = programme()) p->setMute(false);
}

QString OnlineBroadcast::status() const
{
    if (!message_.isEmpty()) return message_;
    MediaPlayer* s = stream();
    const QString own = s ? s->status() : QString();
    if (waiting_) {
        const int in = std::max(0, int(std::ceil(retryAt_ - seconds())));
        return QStringLiteral("%1. Reconnecting in %2 s (attempt %3 of %4)")
            .arg(lostWhy_).arg(in).arg(attempt_).arg(kMaxAttempts);
    }
    if (attempt_ > 0)
        return QStringLiteral("Reconnecting (attempt %1 of %2): %3").arg(attempt_).arg(kMaxAttempts).arg(own);
    return own;
}

void OnlineBroadcast::watch()
{
    if (!onAir_ || waiting_) return;
    MediaPlayer* s = stream();
    if (!s) {
        // The output window went away with its player: nothing is on the air any more.
        watchdog_->setEnabled(false);
        retry_->setEnabled(false);
        attempt_ = 0;
        onAir_ = false;
        message_ = QStringLiteral("The output window was closed: the stream is off the air");
        return;
    }
    const double now = seconds();
    switch (s->playState()) {
    case psPlaying:
    case psBuffering:
    case psPaused: {
        const double pos = s->currentPosition();
        if (pos != lastPosition_) {
            const bool first = lastPosition_ < 0;
            lastPosition_ = pos;
            lastProgress_ = now;
            // A stream that moves again after its first look has come back: the next loss starts a fresh round.
            if (!first) attempt_ = 0;
        } else if (now - lastProgress_ >= kStallSeconds) {
            lost(QStringLiteral("No data from the stream for %1 s").arg(kStallSeconds));
        }
        break;
    }
    case psMediaEnded:
    case psStopped:
    case psUndefined: {
        const QString why = s->status();
        lost(why.isEmpty() || why == QLatin1String("Finished") || why == QLatin1String("Stopped")
                 ? QStringLiteral("The stream ended")
                 : QStringLiteral("The stream failed (%1)").arg(why));
        break;
    }
    default:   // opening
        if (now - lastProgress_ >= kOpenSeconds)
            lost(QStringLiteral("The stream did not open within %1 s").arg(kOpenSeconds));
        break;
    }
}

void OnlineBroadcast::lost(const QString& why)
{
    if (attempt_ >= kMaxAttempts) {
        giveUp(why);
        return;
    }
    ++attempt_;
    lostWhy_ = why;
    waiting_ = true;
    const int delay = retryDelaySeconds(attempt_);
    retryAt_ = seconds() + delay;
    retry_->setInterval(delay * 1000);
    retry_->setEnabled(true);
}

void OnlineBroadcast::reconnect()
{
    retry_->setEnabled(false);
    waiting_ = false;
    if (!onAir_) return;
    MediaPlayer* s = stream();
    if (!s) {
        watch();
        return;
    }
    s->setUrl(url_);
    lastPosition_ = -1;
    lastProgress_ = seconds();
}

void OnlineBroadcast::giveUp(const QString& why)
{
    watchdog_->setEnabled(false);
    retry_->setEnabled(false);
    waiting_ = false;
    attempt_ = 0;
    if (MediaPlayer* s = stream()) s->stop();
    offAir();
    message_ = QStringLiteral("%1. The stream could not be reached in %2 attempts: it is off the air and the "
                              "programme has its sound back")
                   .arg(why).arg(kMaxAttempts);
}

} // namespace station
