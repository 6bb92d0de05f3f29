#include "frmPlayer.h"
#include "movie_retry.h"
#include "panel_reveal.h"
#include "band_picture.h"
#include "crawler_strip.h"
#include "crawl_step.h"
#include "crawler_values.h"
#include "end_of_item.h"
#include "output_hooks.h"
#include "twips_geometry.h"
#include "core/shared/form_extender.h"
#include "core/shared/file_notice.h"
#include "platform/file_start.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

namespace station {

namespace {

// Design client size when the window is not maximised.
constexpr double kDesignWidth = 15450, kDesignHeight = 11520;
// The players' own control bars lie below the window's bottom edge.
constexpr double kPlayerExtra = 900, kOnlineExtra = 600;
// PicAv at design; PicSide's design width; picNext at design.
constexpr double kAvWidth = 11055, kAvHeight = 6375, kSideWidth = 2415, kNextWidth = 4815, kNextHeight = 3615;

void paintBlack(QWidget* w)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    w->setPalette(p);
}

// Takes the mouse presses made on the control (they do not reach the window below) and hands them on.
template <class Base>
class TakesPresses : public Base {
public:
    explicit TakesPresses(QWidget* parent) : Base(parent) { paintBlack(this); }
    std::function<void(QMouseEvent*)> pressed, moved, released;

protected:
    void mousePressEvent(QMouseEvent* e) override { hand(e, pressed); }
    void mouseMoveEvent(QMouseEvent* e) override { hand(e, moved); }
    void mouseReleaseEvent(QMouseEvent* e) override { hand(e, released); }

private:
    static void hand(QMouseEvent* e, const std::function<void(QMouseEvent*)>& to)
    {
        e->accept();
        if (to) to(e);
    }
};

// The players draw their pictures in windows of their own on the display; whatever lies over a picture must be a
// window of its own as well to stay in front of it (and then repaints without the picture being redrawn). A layer is
// marked so as it is made: what is placed in it afterwards knows the window it lies in.
template <class W>
W* ownWindow(W* layer)
{
    layer->setAttribute(Qt::WA_DontCreateNativeAncestors);
    layer->setAttribute(Qt::WA_NativeWindow);
    return layer;
}

// A picture box: a black panel.
using PictureBox = TakesPresses<QWidget>;
// The strip's scrolling picture: a label that takes the size of the picture loaded into it.
using PictureLabel = TakesPresses<QLabel>;

} // namespace

frmPlayer::frmPlayer() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmPlayer"));
}

frmPlayer::~frmPlayer()
{
    // Players and movies first: their views are children of the layers.
    win.reset();
    strip_.reset();
    Timer1.reset();
    Timer4.reset();
    programmeEnd_.reset();
    adEnd_.reset();
    TimerMedia.reset();
    TimerAdPlayer.reset();
    Player.reset();
    AdPlayer.reset();
    PlayerOnline.reset();
    stripReveals_.clear();
    Flash.reset();
    FlashLeft.reset();
    FlashRight.reset();
    sideReveal_.reset();
    FlashSideAd.reset();
}

void frmPlayer::Form_Load()
{
    Platform& pf = platform();
    paintBlack(this);

    // Layers, back to front: a later sibling covers an earlier one.
    auto* media = new PictureBox(this);
    PicMedia = media;
    PicAv = new PictureBox(PicMedia);
    tw::setWidth(PicAv, kAvWidth);
    tw::setHeight(PicAv, kAvHeight);
    Player = pf.createMediaPlayer(PicMedia);
    Player->setStretchToFit(true);
    Player->setVolume(50);
    Player->onMediaChange = [this] { Player_MediaChange(); };
    Player->onPositionChange = [this](double, double) { Player_PositionChange(); };

    auto* ad = ownWindow(new PictureBox(this));
    PicAd = ad;
    Flash = pf.createMovie(PicAd);
    auto* pic = new PictureLabel(PicAd);
    Pic = pic;
    pic->resize(0, 0);   // no picture yet: the strip takes no room until an ad is loaded
    FlashLeft = pf.createMovie(PicAd);
    FlashRight = pf.createMovie(PicAd);
    for (MovieControl* m : {Flash.get(), FlashLeft.get(), FlashRight.get()}) {
        // Each crawler ad brings its own header and end movies: they are the advertiser's, not the station's.
        m->setTrust(MovieControl::Trust::Advertiser);
        m->setWindowMode(MovieControl::WindowMode::Window);
        m->setScaleMode(MovieControl::ScaleMode::ShowAll);
        m->setLoop(true);
    }
    headerRetry_ = std::make_unique<MovieRetry>(*Flash);
    // The strip's movies are places in its layer: where one has drawn nothing (still loading, its process gone) the
    // programme shows through the strip instead of the layer's black.
    for (MovieControl* m : {Flash.get(), FlashLeft.get(), FlashRight.get()})
        stripReveals_.push_back(std::make_unique<PanelReveal>(m->view(), *m));
    ad->pressed = pic->pressed = [this](QMouseEvent* e) { stripPressed(e); };
    ad->moved = pic->moved = [this](QMouseEvent* e) { stripMoved(e); };
    ad->released = pic->released = [this](QMouseEvent* e) { stripReleased(e); };

    picOnline = ownWindow(new PictureBox(this));
    picOnline->hide();
    PlayerOnline = pf.createMediaPlayer(picOnline);
    PlayerOnline->setStretchToFit(true);
    PlayerOnline->setVolume(100);
    // The channel's name is drawn over the stream.
    lblChannelName = ownWindow(new QLabel(picOnline));
    lblChannelName->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont channelFont(QStringLiteral("Arial"));
    channelFont.setPointSizeF(14.25);
    lblChannelName->setFont(channelFont);
    lblChannelName->setAttribute(Qt::WA_TransparentForMouseEvents);
    tw::move(lblChannelName, 600, 360);
    lblChannelName->raise();

    auto* next = ownWindow(new PictureBox(this));
    picNext = next;
    tw::setWidth(picNext, kNextWidth);
    tw::setHeight(picNext, kNextHeight);
    lblUpNext = new QLabel(QStringLiteral("Up next:"), picNext);
    QFont upNext(QStringLiteral("Arial"), 12);
    upNext.setBold(true);
    lblUpNext->setFont(upNext);
    lblUpNext->setStyleSheet(QStringLiteral("color: white;"));
    lblUpNext->adjustSize();
    auto* upNextPicture = new PictureBox(picNext);
    upNextPicture->setGeometry(0, lblUpNext->height(), picNext->width(), picNext->height() - lblUpNext->height());
    next->pressed = [this](QMouseEvent*) { picNext_Click(); };

    PicSide = ownWindow(new PictureBox(this));
    tw::setWidth(PicSide, kSideWidth);
    PicSide->hide();
    FlashSideAd = pf.createMovie(PicSide);
    FlashSideAd->setTrust(MovieControl::Trust::Advertiser);
    FlashSideAd->setWindowMode(MovieControl::WindowMode::Window);
    FlashSideAd->setScaleMode(MovieControl::ScaleMode::ShowAll);
    FlashSideAd->setLoop(true);
    sideReveal_ = std::make_unique<PanelReveal>(PicSide, *FlashSideAd);

    PicVideoAd = ownWindow(new PictureBox(this));
    PicVideoAd->hide();
    AdPlayer = pf.createMediaPlayer(PicVideoAd);
    AdPlayer->setStretchToFit(false);
    AdPlayer->setVolume(50);
    AdPlayer->onMediaChange = [this] { AdPlayer_MediaChange(); };

    // Timers.
    auto strip = std::make_unique<StripTimer>(pf.clock());
    strip->onTick = [this] { Timer1_Timer(); };
    strip->setInterval(1);
    strip->setEnabled(true);
    Timer1 = std::move(strip);
    Timer4 = pf.clock().makeTimer(2000, [this] { Timer4_Timer(); }, true);
    TimerMedia = pf.clock().makeTimer(500, [this] { TimerMedia_Timer(); }, false);
    TimerAdPlayer = pf.clock().makeTimer(500, [this] { TimerAdPlayer_Timer(); }, false);
    // After a programme the next one follows when "Play one after another" is ticked; after a video ad, always.
    programmeEnd_ = std::make_unique<EndOfItem>(
        *TimerMedia, [] { const auto& h = outputhooks::hooks(); return h.oneAfterAnother && h.oneAfterAnother(); },
        [] { if (auto& next = outputhooks::hooks().playNext) next(); });
    adEnd_ = std::make_unique<EndOfItem>(*TimerAdPlayer, nullptr,
                                         [] { if (auto& next = outputhooks::hooks().videoAdNextAd) next(); });
    strip_ = std::make_unique<CrawlerStrip>(*this);
    win = std::make_unique<FormExtender>(this, QStringLiteral("frmPlayer"));

    // The design size, at the top-left corner of the virtual screen or at the place recorded last; the window opens
    // maximised on that place's monitor.
    resize(twipsToPixels(kDesignWidth, tw::perPixelX()), twipsToPixels(kDesignHeight, tw::perPixelY()));
    move(pf.monitors().virtualScreen().topLeft());
    nameRecordFile();
    setMaximised(true);

    for (QWidget* layer : {PicAd, picOnline, picNext, PicSide, PicVideoAd, static_cast<QWidget*>(lblChannelName)})
        layer->installEventFilter(this);
    for (MediaPlayer* p : {Player.get(), AdPlayer.get(), PlayerOnline.get()}) p->view()->installEventFilter(this);

    LoadLayout();
}

bool frmPlayer::isMaximised() const { return (windowState() & Qt::WindowMaximized) != 0; }

void frmPlayer::setMaximised(bool on)
{
    if (on == isMaximised()) return;
    if (on) {
        normalGeometry_ = QRect(pos(), size());
        // The monitor the window mostly lies on; a borderless maximised window covers all of it.
        const auto all = platform().monitors().list();
        const QRect r(pos(), size());
        QRect target;
        qint64 best = -1;
        for (const MonitorInfo& m : all) {
            const QRect i = m.monitor.intersected(r);
            const qint64 area = i.isEmpty() ? 0 : qint64(i.width()) * i.height();
            if (area > best) best = area, target = m.monitor;
        }
        const int idx = platform().monitors().indexOfPoint(r.center());
        if (best <= 0 && idx >= 0) target = all[idx].monitor;
        if (!target.isEmpty()) setGeometry(target);
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        if (normalGeometry_.isValid()) setGeometry(normalGeometry_);
    }
}

void frmPlayer::LoadLayout()
{
    // Every step reads the window's size afresh; a step that cannot be done leaves its control as it was.
    paintBlack(this);
    // To the top-left corner of the monitor the window was placed on: the screen's corner would take an output
    // placed on the TV back to the first monitor.
    if (!isMaximised()) move(ownMonitor().topLeft());

    auto W = [this] { return tw::Width(this); };
    auto H = [this] { return tw::Height(this); };
    auto place = [](QWidget* w, double left, double top, double width, double height) {
        if (!w) return;
        tw::setHeight(w, height);
        tw::setWidth(w, width);
        tw::move(w, left, top);
    };

    place(PicMedia, 0, 0, W(), H());
    if (Player) place(Player->view(), 0, 0, W(), H() + kPlayerExtra);
    if (PicAv) tw::move(PicAv, (W() - tw::Width(PicAv)) / 2, (H() - tw::Height(PicAv)) / 2);
    placeCoveringLayers();
    if (picNext) tw::move(picNext, W() + tw::Width(picNext), (H() - tw::Height(picNext)) / 2);
    placeStrip();
    nameRecordFile();
}

void frmPlayer::placeStrip()
{
    if (!PicAd) return;
    tw::setLeft(PicAd, 0);
    tw::setWidth(PicAd, tw::Width(this));
    SetHeight();
}

// The layers that cover the whole window when shown: the video ad and the online channel, with their players' views.
void frmPlayer::placeCoveringLayers()
{
    const double W = tw::Width(this), H = tw::Height(this);
    auto place = [](QWidget* w, double width, double height) {
        if (!w) return;
        tw::setHeight(w, height);
        tw::setWidth(w, width);
        tw::move(w, 0, 0);
    };
    place(PicVideoAd, W, H);
    place(picOnline, W, H);
    if (PlayerOnline) place(PlayerOnline->view(), W, H + kOnlineExtra);
    if (AdPlayer) place(AdPlayer->view(), W, H + kPlayerExtra);
}

void frmPlayer::MainPlay(const QString& path, double startSeconds)
{
    if (!Player) return;
    Player->setUrlAt(path, startSeconds);
    if (held_) {
        Player->pause();
        playWhenReleased_ = true;
    }
    if (auto& start = outputhooks::hooks().startPositionTimer) start();
}

void frmPlayer::holdProgramme(bool on)
{
    held_ = on;
    if (on || !playWhenReleased_) return;
    playWhenReleased_ = false;
    if (Player) Player->play();
}

void frmPlayer::setPicLeft(double twips)
{
    picLeft_ = twips;
    // While the window is shown the painter places the picture at every displayed frame.
    if (Pic && !(strip_ && strip_->running())) Pic->move(twipsToPixels(twips, tw::perPixelX()), Pic->y());
}

void frmPlayer::ViewAd(const QString& header, const QString& scroll, const QString& left, const QString& right)
{
    // A file of the ad that cannot be shown is passed over; the operator hears of it once, and nobody has to answer.
    for (const QString& path : {header, scroll, left, right})
        if (!path.isEmpty()) shared::readableOrNoticed(path);
    if (Flash) Flash->setMovie(header);
    const QPixmap picture = Pic ? bandPicture(scroll) : QPixmap();
    if (!picture.isNull()) {
        Pic->setPixmap(picture);
        Pic->resize(picture.size());
    } else if (Pic) {
        // Never the previous ad's picture under this ad's header: an empty picture asks for the next ad at once.
        Pic->clear();
        Pic->resize(0, 0);
    }
    if (FlashLeft) {
        if (!left.isEmpty()) {
            FlashLeft->setMovie(left);
            FlashLeft->view()->show();
        } else {
            FlashLeft->view()->hide();
        }
    }
    if (FlashRight) {
        if (!right.isEmpty()) {
            FlashRight->setMovie(right);
            FlashRight->view()->show();
        } else {
            FlashRight->view()->hide();
        }
    }
    SetHeight();
}

void frmPlayer::SetHeight()
{
    if (!PicAd || !Pic) return;
    QWidget* flash = Flash ? Flash->view() : nullptr;
    QWidget* left = FlashLeft ? FlashLeft->view() : nullptr;
    QWidget* right = FlashRight ? FlashRight->view() : nullptr;
    // Hand-edited lengths are held to the window, so the strip never leaves the screen.
    const StripLengths held = heldStripLengths(tw::Width(this), tw::Height(this), tw::Height(Pic));
    const double h = held.headerHeight;
    const double w = held.sideWidth;

    tw::setHeight(flash, h);
    tw::setWidth(left, w);
    tw::setWidth(right, w);
    tw::move(flash, 0, 0);
    tw::setWidth(flash, tw::Width(this));
    tw::setTop(Pic, tw::Height(flash));
    setPicLeft(0);
    tw::setHeight(left, tw::Height(Pic) + tw::Height(flash));
    tw::move(left, 0, 0);
    tw::setHeight(right, tw::Height(Pic) + tw::Height(flash));
    tw::move(right, tw::Width(PicAd) - tw::Width(right), 0);
    tw::setHeight(PicAd, tw::Height(flash) + tw::Height(Pic));
    tw::setTop(PicAd, tw::Height(this) - tw::Height(PicAd) - held.adTop);
}

void frmPlayer::SideAd()
{
    if (!PicSide) return;
    PicSide->show();
    tw::setLeft(PicSide, tw::Width(this) - tw::Width(PicAd));
    tw::setTop(PicSide, 0);
    tw::setHeight(PicSide, tw::Height(this) - tw::Height(PicAd));
    if (FlashSideAd) {
        QWidget* v = FlashSideAd->view();
        tw::move(v, 0, 0);
        tw::setHeight(v, tw::Height(PicSide));
        tw::setWidth(v, tw::Width(PicSide));
    }
}

void frmPlayer::showSideAd(const QString& path)
{
    if (!FlashSideAd || FlashSideAd->movie() == path) return;
    if (sideReveal_) sideReveal_->hold();
    FlashSideAd->setMovie(path);
}

void frmPlayer::Timer1_Timer()
{
    const CrawlStep step = crawlStep(picLeft_, tw::Width(Pic), heldStripSpeed());
    if (step.nextAd) {
        if (auto& next = outputhooks::hooks().crawlerNextAd) next();
        return;
    }
    setPicLeft(step.left);
}

void frmPlayer::Timer4_Timer()
{
    LoadLayout();
    Timer4->setEnabled(false);
}

void frmPlayer::picNext_Click() { Timer4->setEnabled(true); }

void frmPlayer::Player_MediaChange()
{
    if (Player && programmeEnd_) programmeEnd_->mediaChanged(Player->playState());
}

void frmPlayer::TimerMedia_Timer()
{
    if (programmeEnd_) programmeEnd_->tick();
}

void frmPlayer::AdPlayer_MediaChange()
{
    if (AdPlayer && adEnd_) adEnd_->mediaChanged(AdPlayer->playState());
}

void frmPlayer::TimerAdPlayer_Timer()
{
    if (adEnd_) adEnd_->tick();
}

void frmPlayer::Player_PositionChange()
{
    if (!Player) return;
    if (auto& setMax = outputhooks::hooks().setSliderMax) setMax(int(std::nearbyint(Player->duration())));
}

void frmPlayer::mousePressEvent(QMouseEvent* e)
{
    // Any button on the window's own surface drags the window.
    e->accept();
    platform().desktop().startSystemMove(this);
}

void frmPlayer::stripPressed(QMouseEvent* e)
{
    dragging_ = true;
    dragStart_ = e->globalPosition().toPoint();
    stripStart_ = PicAd->pos();
}

void frmPlayer::stripMoved(QMouseEvent* e)
{
    if (!dragging_) return;
    PicAd->move(stripStart_ + (e->globalPosition().toPoint() - dragStart_));
}

void frmPlayer::stripReleased(QMouseEvent*)
{
    if (!dragging_) return;
    dragging_ = false;
    tw::setLeft(PicAd, (tw::Width(this) - tw::Width(PicAd)) / 2);
}

void frmPlayer::restack()
{
    for (QWidget* layer : {PicAd, picOnline, picNext, PicSide, PicVideoAd})
        if (layer) layer->raise();
    if (lblChannelName) lblChannelName->raise();
}

bool frmPlayer::eventFilter(QObject* o, QEvent* e)
{
    // A layer or picture shown for the first time gets its window on the display then, in front of all the others:
    // put the layers back in their order, back to front.
    if (e->type() == QEvent::Show && isVisible()) restack();
    // A hidden layer's window on the display keeps the size it had when it was made: a layout done while the layer
    // was hidden changes only the widget, and the display then reports the old size back to it (a covering layer
    // came up as a small box in the corner, its picture out of sight). Laid out again as it is shown, its window
    // takes the size it is shown with.
    if (e->type() == QEvent::Show && (o == PicVideoAd || o == picOnline)) placeCoveringLayers();
    // So with the crawler strip, hidden from start-up until the crawler is switched on: it would come up as a small
    // piece of its header in the bottom-left corner.
    if (e->type() == QEvent::Show && o == PicAd) placeStrip();
    return QWidget::eventFilter(o, e);
}

void frmPlayer::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    restack();
    if (strip_) strip_->start();
}

void frmPlayer::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (strip_) strip_->stop();
}

} // namespace station
