#include "video_ad_breaks.h"
#include "core/convert/convert.h"
#include "core/convert/value_notes.h"
#include "core/store/ini_file.h"
#include "platform/media_item.h"
#include <climits>
#include <cmath>

namespace station::videoad {

namespace {

const QString kSection = QStringLiteral("VideoAd");

// A programme that the break finds playing (or on its way to playing) is resumed at the break's end; one that was
// paused, stopped or had ended stays as it was: play() would start a stopped or ended item again from its start.
bool running(int state)
{
    switch (state) {
    case psPlaying: case psScanForward: case psScanReverse: case psBuffering: case psWaiting: case psTransitioning:
        return true;
    default:
        return false;
    }
}

} // namespace

VideoAdBreaks::VideoAdBreaks(BreaksContext ctx) : ctx_(std::move(ctx)), self_(std::make_shared<VideoAdBreaks*>(this))
{
    timer1_ = ctx_.clock.makeTimer(1000, [this] { Timer1_Timer(); }, false);
    resumeWait_ = ctx_.clock.makeTimer(kResumeWaitMs, [this] { takeLayerDown(); }, false);
}

VideoAdBreaks::~VideoAdBreaks() { *self_ = nullptr; }

namespace {
// Hands a player's picture report to the engine while the engine lives.
std::function<void()> reportTo(const std::shared_ptr<VideoAdBreaks*>& self, void (VideoAdBreaks::*what)())
{
    return [weak = std::weak_ptr<VideoAdBreaks*>(self), what] {
        if (auto b = weak.lock(); b && *b) ((*b)->*what)();
    };
}
} // namespace

MediaPlayer* VideoAdBreaks::programme() const { return ctx_.output.programme ? ctx_.output.programme() : nullptr; }
MediaPlayer* VideoAdBreaks::adPlayer() const { return ctx_.output.adPlayer ? ctx_.output.adPlayer() : nullptr; }
void VideoAdBreaks::showLayer(bool on) const
{
    if (ctx_.output.showLayer) ctx_.output.showLayer(on);
}
void VideoAdBreaks::layLayer(bool on) const
{
    if (ctx_.output.layLayer) ctx_.output.layLayer(on);
}

// The first ad with a picture puts the layer up over the paused programme.
void VideoAdBreaks::adPictureReady()
{
    if (!inBreak_ || layerUp_) return;
    layerUp_ = true;
    showLayer(true);
}

void VideoAdBreaks::programmePictureReady()
{
    if (!inBreak_ && resumeWait_->isEnabled()) takeLayerDown();
}

void VideoAdBreaks::takeLayerDown()
{
    resumeWait_->setEnabled(false);
    if (inBreak_ || !layerLaid_) return;
    layerLaid_ = false;
    if (layerUp_) showLayer(false);
    else layLayer(false);
    layerUp_ = false;
}

void VideoAdBreaks::LoadSett(const QStringList& ads)
{
    ads_ = ads;
    AdCount = int(ads_.size());
    IniFile& s = ctx_.settings;
    adPlayText_ = s.ReadValue(kSection, QStringLiteral("AdPlay"));
    adTimeText_ = s.ReadValue(kSection, QStringLiteral("AdTime"));
    // Every value is a whole count from 0 up: any other text (a negative or huge hand-edited one too) leaves its
    // member as it was and is named once on standard error. The ads-per-break text stays as stored (the box shows
    // it); it is only named.
    auto stored = [&](const char* key, const QString& text) {
        return convert::wholeNumberIn({QStringLiteral("Settings.ini"), kSection, QString::fromLatin1(key), text}, 0,
                                      INT_MAX);
    };
    stored("AdPlay", adPlayText_);
    if (const auto v = stored("AdTime", adTimeText_)) AdTime = convert::saturatedInt(*v);
    if (const auto v = stored("AdTimeCount", s.ReadValue(kSection, QStringLiteral("AdTimeCount"))))
        AdTimeCount = convert::saturatedInt(*v);
    if (const auto v = stored("LastIndex", s.ReadValue(kSection, QStringLiteral("LastIndex"))))
        CurIndex = convert::saturatedInt(*v);
    if (onRemainingChanged) onRemainingChanged();
}

void VideoAdBreaks::Timer1_Timer()
{
    // No interval chosen (or one of 0 or less) means no break is due: the count stands still instead of starting a
    // break at every tick, and the stored values stay as they are.
    if (AdTime <= 0) return;
    if (AdTimeCount < INT_MAX) ++AdTimeCount;
    if (onRemainingChanged) onRemainingChanged();
    if (qint64(AdTimeCount) >= qint64(AdTime) * 60) {
        AdTimeCount = 0;
        startBreak();
    }
    // Written every second: on the store's writer thread, which keeps the write atomic and the last count winning.
    ctx_.settings.WriteValueLater(kSection, QStringLiteral("AdTimeCount"), QString::number(AdTimeCount));
}

void VideoAdBreaks::startBreak()
{
    MediaPlayer* p = programme();
    resumeProgramme_ = p && running(p->playState());
    if (p) p->pause();
    if (ctx_.output.holdProgramme) ctx_.output.holdProgramme(true);
    timer1_->setEnabled(false);
    // A layer still up from the break before (waiting for the programme's picture) stays up.
    resumeWait_->setEnabled(false);
    PlayedInBreak = 0;
    inBreak_ = true;
    if (!layerLaid_) {
        layerLaid_ = true;
        layLayer(true);
    }
    NextAd();
}

void VideoAdBreaks::NextAd()
{
    if (!inBreak_) return;
    // Ads that cannot be played are passed over at once, each counting as played; once every ad of the list has
    // been passed over in a row, the break ends whatever the box says.
    int passedOver = 0;
    for (;;) {
        if (PlayedInBreak < INT_MAX) ++PlayedInBreak;
        if (convert::leadingNumber(adPlayText_) < PlayedInBreak || AdCount <= 0 || passedOver >= AdCount) {
            endBreak();
            return;
        }
        CurIndex = CurIndex < 1 || CurIndex >= AdCount ? 1 : CurIndex + 1;
        if (onSelectRow) onSelectRow(CurIndex);
        const QString ad = ads_.value(CurIndex - 1);
        const QString path = ctx_.videoPath ? ctx_.videoPath(ad) : QString();
        ctx_.settings.WriteValue(kSection, QStringLiteral("LastIndex"), QString::number(CurIndex));
        MediaPlayer* player = adPlayer();
        if (!player || path.isEmpty() || !whyUnplayable(path).isEmpty()) {
            ++passedOver;
            continue;
        }
        player->setStretchToFit(true);
        player->onPictureReady = reportTo(self_, &VideoAdBreaks::adPictureReady);
        player->setUrl(path);
        return;
    }
}

void VideoAdBreaks::endBreak()
{
    PlayedInBreak = 0;
    inBreak_ = false;
    MediaPlayer* p = programme();
    if (p && resumeProgramme_) p->play();
    resumeProgramme_ = false;
    // A programme started during the break plays now.
    if (ctx_.output.holdProgramme) ctx_.output.holdProgramme(false);
    timer1_->setEnabled(wanted_);
    if (!layerUp_) {
        // No ad showed a picture: the programme never left the screen.
        takeLayerDown();
        return;
    }
    // The paused programme's picture is there already; one that is still opening is waited for, a while.
    const bool opening = p && !p->url().isEmpty() && !p->pictureReady() && p->playState() != psMediaEnded &&
                         p->playState() != psStopped && p->playState() != psUndefined;
    if (!opening) {
        takeLayerDown();
        return;
    }
    p->onPictureReady = reportTo(self_, &VideoAdBreaks::programmePictureReady);
    resumeWait_->setEnabled(true);
}

void VideoAdBreaks::outputGone()
{
    if (!inBreak_) return;
    PlayedInBreak = 0;
    inBreak_ = false;
    resumeProgramme_ = false;
    layerLaid_ = layerUp_ = false;
    resumeWait_->setEnabled(false);
    timer1_->setEnabled(wanted_);
}

void VideoAdBreaks::chooseAdsPerBreak(const QString& text)
{
    adPlayText_ = text;
    ctx_.settings.WriteValue(kSection, QStringLiteral("AdPlay"), text);
}

void VideoAdBreaks::chooseInterval(const QString& text)
{
    AdTimeCount = 0;
    const double minutes = convert::leadingNumber(text);
    AdTime = std::isfinite(minutes) && std::fabs(minutes) <= double(INT_MAX) ? int(convert::roundHalfEven(minutes))
                                                                                : 0;
    adTimeText_ = text;
    ctx_.settings.WriteValue(kSection, QStringLiteral("AdTime"), text);
    if (onRemainingChanged) onRemainingChanged();
}

void VideoAdBreaks::setCountdownOn(bool on)
{
    wanted_ = on;
    if (!inBreak_) timer1_->setEnabled(on);
}

} // namespace videoad
