#include "online_broadcast.h"
#include <cmath>

namespace station {

OnlineBroadcast::OnlineBroadcast(Clock& clock, Output output, QObject* parent)
    : QObject(parent), clock_(clock), out_(std::move(output)), self_(std::make_shared<OnlineBroadcast*>(this))
{
    watchdog_ = clock_.makeTimer(1000, [this] { watch(); });
    retry_ = clock_.makeTimer(kRetrySeconds * 1000, [this] { tryAgain(); });
}

OnlineBroadcast::~OnlineBroadcast() { *self_ = nullptr; }

void OnlineBroadcast::start(const QString& url, const QString& caption)
{
    retry_->setEnabled(false);
    attempt_ = 0;
    message_.clear();
    url_ = url;
    onAir_ = true;
    showStream(true);
    openStream();
    if (out_.setCaption) out_.setCaption(caption);
    lastPosition_ = -1;
    lastProgress_ = seconds();
    // An empty address shows an empty layer: there is nothing to watch or to try again.
    watchdog_->setEnabled(!url.isEmpty());
}

void OnlineBroadcast::stop()
{
    watchdog_->setEnabled(false);
    retry_->setEnabled(false);
    attempt_ = 0;
    message_.clear();
    onAir_ = false;
    MediaPlayer* s = stream();
    if (s) s->stop();
    showStream(false);
    if (s) s->setMute(false);
}

// Up: the layer over the programme, whose sound gives way to the stream's. Down: the programme with its sound, and
// the stream (still being tried) silent behind it.
void OnlineBroadcast::showStream(bool on)
{
    up_ = on;
    if (out_.showLayer) out_.showLayer(on);
    if (MediaPlayer* p = programme()) p->setMute(on);
    if (MediaPlayer* s = stream()) s->setMute(!on);
}

void OnlineBroadcast::openStream()
{
    MediaPlayer* s = stream();
    if (!s) return;
    std::weak_ptr<OnlineBroadcast*> self = self_;
    s->onPictureReady = [self] {
        if (auto b = self.lock(); b && *b) (*b)->pictureReady();
    };
    s->setUrl(url_);
}

QString OnlineBroadcast::status() const
{
    if (!message_.isEmpty()) return message_;
    MediaPlayer* s = stream();
    const QString own = s ? s->status() : QString();
    if (!reconnecting()) return own;
    const int in = std::max(0, int(std::ceil(retryAt_ - seconds())));
    return QStringLiteral("%1. The programme is on the air; trying the channel again (attempt %2: %3; next in %4 s)")
        .arg(lostWhy_).arg(attempt_).arg(own).arg(in);
}

void OnlineBroadcast::watch()
{
    if (!onAir_) return;
    MediaPlayer* s = stream();
    if (!s) {
        outputGone();
        return;
    }
    // Down, the attempts in the background and the stream's picture report take it from here.
    if (!up_) return;
    const double now = seconds();
    switch (s->playState()) {
    case psMediaEnded:
    case psStopped:
    case psUndefined: {
        const QString why = s->status();
        lost(why.isEmpty() || why == QLatin1String("Finished") || why == QLatin1String("Stopped")
                 ? QStringLiteral("The stream ended")
                 : QStringLiteral("The stream failed (%1)").arg(why));
        return;
    }
    default:
        break;
    }
    if (!s->pictureReady()) {
        if (now - lastProgress_ >= kOpenSeconds)
            lost(QStringLiteral("The stream did not open within %1 s").arg(kOpenSeconds));
        return;
    }
    // Waiting for data (the player buffering) or stuck: either way the position stands still.
    const double pos = s->currentPosition();
    if (pos != lastPosition_) {
        lastPosition_ = pos;
        lastProgress_ = now;
    } else if (now - lastProgress_ >= kStallSeconds) {
        lost(QStringLiteral("No new pictures from the stream for %1 s").arg(kStallSeconds));
    }
}

void OnlineBroadcast::lost(const QString& why)
{
    lostWhy_ = why;
    attempt_ = 0;
    showStream(false);
    tryAgain();
    retry_->setEnabled(true);
}

void OnlineBroadcast::tryAgain()
{
    if (!onAir_ || up_) return;
    if (!stream()) {
        outputGone();
        return;
    }
    ++attempt_;
    retryAt_ = seconds() + kRetrySeconds;
    openStream();
}

// The stream's current item has its first picture: an attempt in the background goes up.
void OnlineBroadcast::pictureReady()
{
    if (!onAir_ || up_) return;
    retry_->setEnabled(false);
    attempt_ = 0;
    showStream(true);
    lastPosition_ = -1;
    lastProgress_ = seconds();
    watchdog_->setEnabled(true);
}

void OnlineBroadcast::outputGone()
{
    // The output window went away with its player: nothing is on the air any more.
    watchdog_->setEnabled(false);
    retry_->setEnabled(false);
    attempt_ = 0;
    onAir_ = false;
    up_ = false;
    message_ = QStringLiteral("The output window was closed: the stream is off the air");
}

} // namespace station
