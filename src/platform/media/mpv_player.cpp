#include "mpv_player.h"
#include "platform/media_item.h"
#include "x11_error_handler.h"
#include "x11_generic_events.h"
#include <QDir>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPalette>
#include <QResizeEvent>
#include <QWindow>
#include <clocale>
#include <cmath>
#include <mpv/client.h>

namespace station {

namespace {

// The player's own control bar below the picture (it lies below the output window's bottom edge), in twips.
constexpr double kControlBarTwips = 900;

void paint(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// The player's view: the picture above its control bar.
class PlayerView : public QWidget {
public:
    explicit PlayerView(QWidget* parent) : QWidget(parent)
    {
        paint(this, Qt::black);
        bar_ = new QWidget(this);
        paint(bar_, QColor(24, 24, 24));
    }
    void setPicture(QWidget* w)
    {
        picture_ = w;
        layOut();
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        layOut();
    }

private:
    void layOut()
    {
        const int bar = std::min(height(), int(std::lround(kControlBarTwips * logicalDpiY() / 1440.0)));
        if (picture_) picture_->setGeometry(0, 0, width(), height() - bar);
        bar_->setGeometry(0, height() - bar, width(), bar);
    }
    QWidget* picture_ = nullptr;
    QWidget* bar_ = nullptr;
};

// The picture's own window on the display. mpv makes a window of its own inside it, always exactly as large, and
// draws every frame there itself; what the output window lays over the picture are windows of their own above this
// one. Qt paints it black, which shows only while mpv has no window in it (before the first item).
class PictureWindow : public QWidget {
public:
    explicit PictureWindow(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        paint(this, Qt::black);
    }
};

bool hasRenderNode()
{
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
}

// The renderer's name of an OpenGL context on this display, or "" when none can be made.
QString openGlRenderer()
{
    QOpenGLContext ctx;
    if (!ctx.create()) return {};
    QOffscreenSurface surface;
    surface.create();
    if (!ctx.makeCurrent(&surface)) return {};
    const auto* name = reinterpret_cast<const char*>(ctx.functions()->glGetString(GL_RENDERER));
    const QString renderer = name ? QString::fromLatin1(name) : QString();
    ctx.doneCurrent();
    return renderer;
}

} // namespace

QString MpvPlayer::videoOutput()
{
    static const QString vo = [] {
        // mpv draws into a window of ours only on X11; elsewhere (the offscreen platform) it decodes without a
        // picture and keeps the item's timing.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return QStringLiteral("null");
        // mpv's GPU output on a software renderer costs three to four times what its plain X11 output costs for the
        // same frames. Xv, where the X server offers it, lets the server scale. mpv tries each of a list in turn.
        const QString software = QStringLiteral("xv,x11");
        if (!hasRenderNode()) return software;
        const QString renderer = openGlRenderer().toLower();
        if (renderer.isEmpty()) return software;
        for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"})
            if (renderer.contains(QLatin1String(soft))) return software;
        return QStringLiteral("gpu,xv,x11");
    }();
    return vo;
}

MpvPlayer::MpvPlayer(QWidget* parent)
{
    auto* view = new PlayerView(parent);
    view_ = view;
    const QString vo = videoOutput();
    if (vo != QLatin1String("null")) {
        x11errors::remember();
        x11events::keepRegistered();
        auto* picture = new PictureWindow(view);
        picture_ = picture;
        view->setPicture(picture);
    }
    // mpv refuses to start under a locale whose decimal separator is not a point.
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_) {
        status_ = QStringLiteral("The media player could not be started");
        return;
    }
    const QByteArray voName = vo.toLatin1();
    const std::pair<const char*, const char*> options[] = {
        {"config", "no"}, {"load-scripts", "no"}, {"ytdl", "no"}, {"osc", "no"}, {"terminal", "no"},
        {"input-default-bindings", "no"}, {"input-vo-keyboard", "no"}, {"osd-level", "0"},
        // The picture's window takes no input, and the pointer and the screen saver are the station's business.
        {"input-cursor", "no"}, {"cursor-autohide", "no"}, {"stop-screensaver", "no"},
        // The last frame of an ended item stays until the next starts. mpv would also pause at that end, and that
        // pause could reach the next item when it is loaded at once: the next programme then sat paused at 0.
        {"idle", "yes"}, {"keep-open", "yes"}, {"keep-open-pause", "no"}, {"vo", voName.constData()},
        // mpv reports an item's start only once its first frame has been drawn on the window.
        {"video-latency-hacks", "no"},
        // Without a sound server or card the other outputs fail; the null output keeps the item's timing.
        {"ao", "pulse,alsa,null"}, {"audio-fallback-to-null", "yes"}, {"hwdec", "no"},
    };
    for (const auto& [name, value] : options) mpv_set_option_string(mpv_, name, value);
    if (picture_) {
        // Creates the picture's window on the display now (not yet shown): mpv makes its own inside it whenever an
        // item with a picture starts, shown or not, so an item started early has its picture from the start.
        int64_t wid = int64_t(picture_->winId());
        mpv_set_option(mpv_, "wid", MPV_FORMAT_INT64, &wid);
    }
    if (mpv_initialize(mpv_) < 0) {
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        status_ = QStringLiteral("The media player could not be started");
        return;
    }
    mpv_observe_property(mpv_, 0, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, 0, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, 0, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_set_wakeup_callback(mpv_, &MpvPlayer::wakeup, this);
    setVolume(volume_);
    setStretchToFit(stretch_);
}

MpvPlayer::~MpvPlayer()
{
    // mpv's window lives inside the picture's: mpv closes it before the picture's window goes.
    if (mpv_) {
        mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        if (picture_) x11errors::restore();
    }
    delete view_.data();
}

void MpvPlayer::wakeup(void* p)
{
    auto* self = static_cast<MpvPlayer*>(p);
    if (self->wakePending_.exchange(true)) return;
    QMetaObject::invokeMethod(self, [self] { self->drain(); }, Qt::QueuedConnection);
}

void MpvPlayer::drain()
{
    wakePending_ = false;
    QPointer<MpvPlayer> alive(this);
    while (alive && mpv_) {
        mpv_event* e = mpv_wait_event(mpv_, 0);
        if (!e || e->event_id == MPV_EVENT_NONE) break;
        handle(*e);
    }
    // mpv closes its video output before it reports going idle or a change of output: Xlib's error handler is set
    // back to the program's after every batch of events.
    if (alive && picture_) x11errors::restore();
}

void MpvPlayer::command(std::initializer_list<const char*> args)
{
    if (!mpv_) return;
    std::vector<const char*> a(args);
    a.push_back(nullptr);
    mpv_command(mpv_, a.data());
}

void MpvPlayer::setFlag(const char* name, bool on)
{
    if (!mpv_) return;
    int v = on ? 1 : 0;
    mpv_set_property(mpv_, name, MPV_FORMAT_FLAG, &v);
}

void MpvPlayer::setState(int s, const QString& status)
{
    status_ = status;
    if (s == state_) return;
    state_ = s;
    if (onPlayStateChange) onPlayStateChange(s);
}

void MpvPlayer::setUrl(const QString& path) { setUrlAt(path, 0); }

void MpvPlayer::setUrlAt(const QString& path, double startSeconds)
{
    url_ = path;
    loaded_ = false;
    endReported_ = false;
    stopped_ = false;
    pendingSeek_ = seekTarget_ = -1;
    firstFrameShown_ = false;
    pictureReady_ = false;
    watchFrames(false);
    entry_ = -1;
    if (!mpv_) {
        if (onMediaChange) onMediaChange();
        return;
    }
    if (path.isEmpty()) {
        command({"stop"});
        setState(psUndefined, QString());
        if (onMediaChange) onMediaChange();
        return;
    }
    // An item that can never play is not handed to mpv: a folder would play its files as mpv's own list and never
    // report the end of the item, and a name with a NUL in it would reach mpv cut short.
    if (const QString why = whyUnplayable(path); !why.isEmpty()) {
        // The item before keeps its last picture, silent, until the next one starts: no black on air.
        setFlag("pause", true);
        endUnplayable(why);
        return;
    }
    setFlag("pause", false);
    // Named arguments: the path is one argument of its own (nothing in it is read as a command), and the start
    // position is an option of this item alone.
    const QByteArray file = path.toUtf8();
    const QByteArray start = QByteArray::number(std::max(0.0, startSeconds), 'f', 3);
    mpv_node_list optionList{};
    mpv_node optionValue{};
    optionValue.format = MPV_FORMAT_STRING;
    optionValue.u.string = const_cast<char*>(start.constData());
    char* optionKeys[] = {const_cast<char*>("start")};
    optionList.num = startSeconds > 0 ? 1 : 0;
    optionList.values = &optionValue;
    optionList.keys = optionKeys;
    char* keys[] = {const_cast<char*>("name"), const_cast<char*>("url"), const_cast<char*>("flags"),
                    const_cast<char*>("options")};
    mpv_node values[4]{};
    const char* texts[] = {"loadfile", file.constData(), "replace"};
    for (int i = 0; i < 3; ++i) {
        values[i].format = MPV_FORMAT_STRING;
        values[i].u.string = const_cast<char*>(texts[i]);
    }
    values[3].format = MPV_FORMAT_NODE_MAP;
    values[3].u.list = &optionList;
    mpv_node_list argList{4, values, keys};
    mpv_node args{};
    args.format = MPV_FORMAT_NODE_MAP;
    args.u.list = &argList;
    mpv_node result{};
    if (mpv_command_node(mpv_, &args, &result) >= 0) {
        if (result.format == MPV_FORMAT_NODE_MAP)
            for (int i = 0; i < result.u.list->num; ++i)
                if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
                    result.u.list->values[i].format == MPV_FORMAT_INT64)
                    entry_ = result.u.list->values[i].u.int64;
        mpv_free_node_contents(&result);
        setState(psTransitioning, QStringLiteral("Opening media"));
        if (onMediaChange) onMediaChange();
    } else {
        endUnplayable(QStringLiteral("mpv refused it"));
    }
}

// The item cannot play: it ends here, exactly as an item that played to its end.
void MpvPlayer::endUnplayable(const QString& why)
{
    loaded_ = false;
    endReported_ = true;
    setState(psMediaEnded, QStringLiteral("Cannot play this item: ") + why);
    if (onMediaChange) onMediaChange();
}

void MpvPlayer::handle(const mpv_event& e)
{
    switch (e.event_id) {
    case MPV_EVENT_START_FILE: {
        const auto* s = static_cast<const mpv_event_start_file*>(e.data);
        startedEntry_ = s ? s->playlist_entry_id : -1;
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        if (entry_ >= 0 && startedEntry_ != entry_) break;   // an item replaced before it opened
        if (stopped_ || url_.isEmpty()) break;
        loaded_ = true;
        if (pendingSeek_ >= 0) {
            const QByteArray to = QByteArray::number(pendingSeek_, 'f', 3);
            command({"seek", to.constData(), "absolute+exact"});
            seekTarget_ = pendingSeek_;
            pendingSeek_ = -1;
        }
        if (!endReported_) setState(paused_ ? psPaused : psPlaying, paused_ ? QStringLiteral("Paused")
                                                                           : QStringLiteral("Playing"));
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(e.data);
        if (!end || (entry_ >= 0 && end->playlist_entry_id != entry_) || stopped_) break;
        if (end->reason == MPV_END_FILE_REASON_EOF) {
            reportEnd();
        } else if (end->reason == MPV_END_FILE_REASON_ERROR && !endReported_) {
            // Nothing in it could be played (no media, a broken or cut-off file): it counts as ended.
            endUnplayable(QString::fromUtf8(mpv_error_string(end->error)));
        }
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART: {
        seekTarget_ = -1;
        if (loaded_ && !endReported_ && !paused_) setState(psPlaying, QStringLiteral("Playing"));
        QPointer<MpvPlayer> alive(this);
        pictureMade();
        if (alive) pictureDrawn();
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* p = static_cast<const mpv_event_property*>(e.data);
        if (e.reply_userdata == kFrameWatch) {
            pictureDrawn();
            break;
        }
        if (!p || p->format != MPV_FORMAT_FLAG || !p->data) break;
        const bool on = *static_cast<int*>(p->data) != 0;
        if (qstrcmp(p->name, "eof-reached") == 0) {
            if (on && loaded_) reportEnd();
            else if (!on && endReported_ && loaded_) {
                // Moved back from the end: the item can end again.
                endReported_ = false;
                setState(paused_ ? psPaused : psPlaying, paused_ ? QStringLiteral("Paused") : QStringLiteral("Playing"));
            }
        } else if (qstrcmp(p->name, "pause") == 0) {
            paused_ = on;
            if (loaded_ && !endReported_ && !stopped_)
                setState(on ? psPaused : psPlaying, on ? QStringLiteral("Paused") : QStringLiteral("Playing"));
        } else if (qstrcmp(p->name, "paused-for-cache") == 0) {
            if (loaded_ && !endReported_ && !paused_)
                setState(on ? psBuffering : psPlaying, on ? QStringLiteral("Buffering") : QStringLiteral("Playing"));
        }
        break;
    }
    default:
        break;
    }
}

void MpvPlayer::reportEnd()
{
    if (endReported_) return;
    endReported_ = true;
    setState(psMediaEnded, QStringLiteral("Finished"));
    if (onMediaChange) onMediaChange();
}

// With its latency hacks off, mpv reports an item's start only once the first frame has been drawn into its window
// (shown on the display or not), or once an item without a picture plays.
void MpvPlayer::pictureMade()
{
    if (!mpv_ || !loaded_ || stopped_ || pictureReady_) return;
    pictureReady_ = true;
    if (onPictureReady) onPictureReady();
}

// mpv reports an item's start (or a seek's end) only after its video output has drawn that first frame on the
// window and the window system has taken it: the frame is on the display, unless our window is not. Then the next
// frame drawn while the window is on the display is the first one seen.
void MpvPlayer::pictureDrawn()
{
    if (!mpv_ || !picture_ || !loaded_ || firstFrameShown_) return;
    int configured = 0;
    if (mpv_get_property(mpv_, "vo-configured", MPV_FORMAT_FLAG, &configured) < 0 || !configured) return;
    const QWindow* top = picture_->window()->windowHandle();
    if (!picture_->isVisible() || !top || !top->isExposed()) {
        watchFrames(true);
        return;
    }
    watchFrames(false);
    firstFrameShown_ = true;
    if (onFirstFrame) onFirstFrame();
}

// Hears of every frame handed to the video output (mpv's playback position moves with each) while the first one waits
// to be seen. mpv redraws its window as soon as it appears, so by the next frame the picture is on the display.
void MpvPlayer::watchFrames(bool on)
{
    if (!mpv_ || on == watchingFrames_) return;
    watchingFrames_ = on;
    if (on) mpv_observe_property(mpv_, kFrameWatch, "time-pos", MPV_FORMAT_DOUBLE);
    else mpv_unobserve_property(mpv_, kFrameWatch);
}

qint64 MpvPlayer::framesDropped() const
{
    qint64 total = 0;
    for (const char* name : {"frame-drop-count", "decoder-frame-drop-count"}) {
        int64_t n = 0;
        if (mpv_ && mpv_get_property(mpv_, name, MPV_FORMAT_INT64, &n) >= 0) total += n;
    }
    return total;
}

void MpvPlayer::play()
{
    if (!mpv_ || url_.isEmpty()) return;
    if (stopped_) {
        // Stopped: the item is opened again from its start.
        setUrl(url_);
        return;
    }
    if (endReported_) {
        command({"seek", "0", "absolute+exact"});
        seekTarget_ = 0;
    }
    setFlag("pause", false);
    paused_ = false;
    if (loaded_) {
        endReported_ = false;
        setState(psPlaying, QStringLiteral("Playing"));
    }
}

void MpvPlayer::pause()
{
    if (!mpv_) return;
    setFlag("pause", true);
    paused_ = true;
    if (loaded_ && !endReported_) setState(psPaused, QStringLiteral("Paused"));
}

void MpvPlayer::stop()
{
    if (!mpv_) return;
    command({"stop"});
    stopped_ = true;
    loaded_ = false;
    pictureReady_ = false;
    pendingSeek_ = seekTarget_ = -1;
    setState(psStopped, QStringLiteral("Stopped"));
}

double MpvPlayer::currentPosition() const
{
    if (!mpv_ || stopped_) return 0;
    if (seekTarget_ >= 0) return seekTarget_;
    if (!loaded_) return pendingSeek_ >= 0 ? pendingSeek_ : 0;
    double pos = 0;
    if (mpv_get_property(mpv_, "time-pos", MPV_FORMAT_DOUBLE, &pos) < 0) return 0;
    return std::max(0.0, pos);
}

void MpvPlayer::setCurrentPosition(double seconds)
{
    if (!mpv_) return;
    const double old = currentPosition();
    seconds = std::max(0.0, seconds);
    if (!loaded_) {
        pendingSeek_ = seconds;
    } else {
        const QByteArray to = QByteArray::number(seconds, 'f', 3);
        command({"seek", to.constData(), "absolute+exact"});
        seekTarget_ = seconds;
    }
    if (onPositionChange) onPositionChange(old, seconds);
}

double MpvPlayer::duration() const
{
    if (!mpv_ || !loaded_) return 0;
    double d = 0;
    if (mpv_get_property(mpv_, "duration", MPV_FORMAT_DOUBLE, &d) < 0) return 0;
    return std::max(0.0, d);
}

void MpvPlayer::setMute(bool on)
{
    mute_ = on;
    setFlag("mute", on);
}

void MpvPlayer::setVolume(int volume)
{
    volume_ = std::clamp(volume, 0, 100);
    if (!mpv_) return;
    double v = volume_;
    mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &v);
}

void MpvPlayer::setStretchToFit(bool on)
{
    stretch_ = on;
    // Off: a picture smaller than the view keeps its own size; a larger one is still fitted.
    if (mpv_) mpv_set_property_string(mpv_, "video-unscaled", on ? "no" : "downscale-big");
}

} // namespace station
