#include "mpv_player.h"
#include "platform/media_item.h"
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>
#include <QWindow>
#include <condition_variable>
#include <mutex>
#include <QPalette>
#include <QResizeEvent>
#include <clocale>
#include <cmath>
#include <mpv/client.h>
#include <mpv/render_gl.h>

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

} // namespace

// Draws mpv's frames through the render API into a window of its own on the display, from a thread of its own: a
// new frame is one render and one swap there, the user-interface thread never waits for a swap, and nothing laid over
// the picture has to be composed with it again.
class MpvVideoWindow : public QWindow {
public:
    explicit MpvVideoWindow(MpvPlayer& player) : player_(&player), mpv_(player.mpv_)
    {
        setSurfaceType(QWindow::OpenGLSurface);
        setFlag(Qt::WindowTransparentForInput);
    }
    ~MpvVideoWindow() override { stopRendering(); }
    bool canDraw() const { return ready_; }
    void detach() { player_ = nullptr; }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        if (!isExposed()) return;
        if (!thread_) startRendering();
        else resized();
    }
    void resizeEvent(QResizeEvent*) override { resized(); }

private:
    void startRendering()
    {
        context_ = std::make_unique<QOpenGLContext>();
        context_->setFormat(requestedFormat());
        if (!context_->create()) {
            context_.reset();
            return;
        }
        stop_ = false;
        size_ = size() * devicePixelRatio();
        thread_.reset(QThread::create([this] { run(); }));
        context_->moveToThread(thread_.get());
        thread_->start();
    }

    void stopRendering()
    {
        if (!thread_) return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wakeUp_.notify_all();
        thread_->wait();
        thread_.reset();
        context_.reset();
        ready_ = false;
    }

    // Asks the thread for a frame (redraw: draw again even without a new one). mpv calls it from threads of its own.
    void wake(bool redraw)
    {
        {
            std::lock_guard lock(mutex_);
            pending_ = true;
            redraw_ = redraw_ || redraw;
        }
        wakeUp_.notify_all();
    }

    // The window's size is read on the user-interface thread only.
    void resized()
    {
        {
            std::lock_guard lock(mutex_);
            size_ = size() * devicePixelRatio();
        }
        wake(true);
    }

    static void onUpdate(void* self) { static_cast<MpvVideoWindow*>(self)->wake(false); }

    void run()
    {
        if (!context_->makeCurrent(this)) return;
        mpv_opengl_init_params gl{
            [](void*, const char* name) -> void* {
                QOpenGLContext* c = QOpenGLContext::currentContext();
                return c ? reinterpret_cast<void*>(c->getProcAddress(name)) : nullptr;
            },
            nullptr};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
            {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context* ctx = nullptr;
        if (mpv_render_context_create(&ctx, mpv_, params) < 0) {
            context_->doneCurrent();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            redraw_ = pending_ = true;
        }
        mpv_render_context_set_update_callback(ctx, &MpvVideoWindow::onUpdate, this);
        ready_ = true;
        // An item that started before the picture could be drawn plays without its video track: select it now.
        mpv_set_property_string(mpv_, "vid", "auto");
        for (;;) {
            QSize size;
            bool redraw = false;
            {
                std::unique_lock lock(mutex_);
                wakeUp_.wait(lock, [this] { return pending_ || stop_; });
                if (stop_) break;
                pending_ = false;
                redraw = redraw_;
                redraw_ = false;
                size = size_;
            }
            const bool frame = (mpv_render_context_update(ctx) & MPV_RENDER_UPDATE_FRAME) != 0;
            if (!frame && !redraw) continue;
            mpv_opengl_fbo fbo{int(context_->defaultFramebufferObject()), size.width(), size.height(), 0};
            int flip = 1;
            mpv_render_param render[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                         {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                         {MPV_RENDER_PARAM_INVALID, nullptr}};
            mpv_render_context_render(ctx, render);
            context_->swapBuffers(this);
            mpv_render_context_report_swap(ctx);
            if (frame)
                QMetaObject::invokeMethod(this, [this] { if (player_) player_->frameDrawn(); }, Qt::QueuedConnection);
        }
        mpv_render_context_free(ctx);
        context_->doneCurrent();
    }

    MpvPlayer* player_;
    mpv_handle* mpv_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QThread> thread_;
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    bool pending_ = false, redraw_ = false, stop_ = false;
    QSize size_;
    std::atomic<bool> ready_{false};
};

bool MpvPlayer::openGlAvailable()
{
    static const bool available = [] {
        const QString name = QGuiApplication::platformName();
        if (name == QLatin1String("offscreen") || name == QLatin1String("minimal")) return false;
        QOpenGLContext ctx;
        if (!ctx.create()) return false;
        QOffscreenSurface surface;
        surface.create();
        const bool ok = ctx.makeCurrent(&surface);
        if (ok) ctx.doneCurrent();
        return ok;
    }();
    return available;
}

MpvPlayer::MpvPlayer(QWidget* parent)
{
    auto* view = new PlayerView(parent);
    view_ = view;
    // mpv refuses to start under a locale whose decimal separator is not a point.
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_) {
        status_ = QStringLiteral("The media player could not be started");
        return;
    }
    const bool gl = openGlAvailable();
    const std::pair<const char*, const char*> options[] = {
        {"config", "no"}, {"load-scripts", "no"}, {"ytdl", "no"}, {"osc", "no"}, {"terminal", "no"},
        {"input-default-bindings", "no"}, {"input-vo-keyboard", "no"}, {"osd-level", "0"},
        // The last frame of an ended item stays until the next starts. mpv would also pause at that end, and that
        // pause could reach the next item when it is loaded at once: the next programme then sat paused at 0.
        {"idle", "yes"}, {"keep-open", "yes"}, {"keep-open-pause", "no"}, {"vo", gl ? "libmpv" : "null"},
        // Without a sound server or card the other outputs fail; the null output keeps the item's timing.
        {"ao", "pulse,alsa,null"}, {"audio-fallback-to-null", "yes"}, {"hwdec", "no"},
    };
    for (const auto& [name, value] : options) mpv_set_option_string(mpv_, name, value);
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
    if (gl) {
        auto* window = new MpvVideoWindow(*this);
        glWindow_ = window;
        QWidget* container = QWidget::createWindowContainer(window, view);
        container->setAttribute(Qt::WA_TransparentForMouseEvents);
        video_ = container;
        view->setPicture(container);
    }
    setVolume(volume_);
    setStretchToFit(stretch_);
}

MpvPlayer::~MpvPlayer()
{
    if (mpv_) mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    if (glWindow_) static_cast<MpvVideoWindow*>(glWindow_.data())->detach();
    delete view_.data();   // frees the render context while mpv still runs
    video_ = nullptr;
    if (mpv_) mpv_terminate_destroy(mpv_);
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
    framesShown_ = 0;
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
    // Until the view has been shown there is nothing to draw into, and mpv would give the item up for want of
    // a video output: it plays without its video track until the view can draw.
    if (glWindow_)
        mpv_set_property_string(mpv_, "vid", static_cast<MpvVideoWindow*>(glWindow_.data())->canDraw() ? "auto" : "no");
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
    case MPV_EVENT_PLAYBACK_RESTART:
        seekTarget_ = -1;
        if (loaded_ && !endReported_ && !paused_) setState(psPlaying, QStringLiteral("Playing"));
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* p = static_cast<const mpv_event_property*>(e.data);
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

void MpvPlayer::frameDrawn()
{
    if (!loaded_) return;
    if (framesShown_++ == 0 && onFirstFrame) onFirstFrame();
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
