/*
 * Null desktop, media player, movie control and web browser. Their setters store the value so that
 * the matching getter returns it, and calls that would act on the system return at once with
 * false, zero or an empty value. The player, movie and browser each create one empty child widget
 * of the parent they are given, use it as their view and delete it in their destructor.
 */
#pragma once
// Stand-ins used where a real device cannot exist (no display, no GL): they keep their state, show nothing and
// report that they cannot play.
#include "desktop.h"
#include "media_player.h"
#include "movie_control.h"
#include "web_browser.h"
#include <QPointer>
#include <QWidget>

namespace station {

// Refuses hot keys, reports no compositing, a cursor at the origin and no mouse buttons; only
// opacity and process start reach the real system.
class NullDesktop : public Desktop {
public:
    bool registerHotKey(int, Qt::KeyboardModifiers, int) override { return false; }
    void unregisterHotKey(int) override {}
    void showTaskbar(bool) override {}
    // Returns the running count: from 0, hiding gives -1 and showing again gives 0.
    int showCursor(bool show) override { return cursorCount_ += show ? 1 : -1; }
    QPoint cursorPos() const override { return {}; }
    void setCursorPos(const QPoint&) override {}
    Qt::MouseButtons mouseButtons() const override { return Qt::NoButton; }
    void setStartWithLogin(const QString&, const QString&) override {}
    void setScreenSaverActive(bool) override {}
    void monitorPowerOff() override {}
    void keepOnTop(QWidget*, bool) override {}
    void startSystemMove(QWidget*) override {}
    void setColorKey(QWidget*, const QColor&) override {}
    void followColorKey(QWidget*, const QColor&, int, bool) override {}
    bool compositing() const override { return false; }
    void setOpacity(QWidget* w, double o) override;
    void setClickThrough(QWidget*, bool) override {}
    bool startProcess(const QString& program, const QStringList& args) override;

private:
    int cursorCount_ = 0;
};

// setUrl moves to psReady with a message that nothing can play, or back to psUndefined for an
// empty path, and calls onMediaChange each time; position and duration stay 0 and no picture is
// ever ready.
class NullMediaPlayer : public MediaPlayer {
public:
    explicit NullMediaPlayer(QWidget* parent);
    ~NullMediaPlayer() override;
    QWidget* view() override { return view_; }
    void setUrl(const QString& path) override;
    QString url() const override { return url_; }
    void play() override {}
    void pause() override {}
    // Only stop changes the state; play and pause leave psReady as it was.
    void stop() override { state_ = psStopped; }
    double currentPosition() const override { return 0; }
    void setCurrentPosition(double) override {}
    double duration() const override { return 0; }
    int playState() const override { return state_; }
    QString status() const override { return status_; }
    void setMute(bool on) override { mute_ = on; }
    bool mute() const override { return mute_; }
    void setVolume(int v) override { volume_ = v; }
    int volume() const override { return volume_; }
    void setStretchToFit(bool on) override { stretch_ = on; }
    bool stretchToFit() const override { return stretch_; }
    bool pictureReady() const override { return false; }

private:
    // The view has a parent, so the parent may delete it first; the QPointer then reads null and
    // the destructor's delete does nothing.
    QPointer<QWidget> view_;
    QString url_, status_;
    int state_ = psUndefined, volume_ = 100;
    bool mute_ = false, stretch_ = false;
};

// Keeps the path and window mode it is given, reports frame 0 of 0 frames and never plays; the
// base defaults then give no failure and drawing true for any non-empty path.
class NullMovie : public MovieControl {
public:
    explicit NullMovie(QWidget* parent);
    ~NullMovie() override;
    QWidget* view() override { return view_; }
    void setMovie(const QString& path) override { movie_ = path; }
    QString movie() const override { return movie_; }
    int currentFrame() const override { return 0; }
    int totalFrames() const override { return 0; }
    void setVariable(const QString&, const QString&) override {}
    QString getVariable(const QString&) const override { return {}; }
    void setWindowMode(WindowMode m) override { mode_ = m; }
    WindowMode windowMode() const override { return mode_; }
    void setScaleMode(ScaleMode) override {}
    void setBackgroundColor(const QColor&) override {}
    void setLoop(bool) override {}
    void play() override {}
    void stop() override {}
    bool isPlaying() const override { return false; }

private:
    QPointer<QWidget> view_;
    QString movie_;
    WindowMode mode_ = WindowMode::Window;
};

// Keeps the address, offline flag and zoom level it is given without loading anything; setZoom
// stores any level unchecked.
class NullBrowser : public WebBrowser {
public:
    explicit NullBrowser(QWidget* parent);
    ~NullBrowser() override;
    QWidget* view() override { return view_; }
    void navigate(const QString& url) override { url_ = url; }
    void refresh() override {}
    QString locationUrl() const override { return url_; }
    void setSilent(bool) override {}
    void setOffline(bool on) override { offline_ = on; }
    bool offline() const override { return offline_; }
    void setZoom(int level) override { zoom_ = level; }
    int zoom() const override { return zoom_; }
    void setBodyAttribute(const QString&, const QString&) override {}

private:
    QPointer<QWidget> view_;
    QString url_;
    bool offline_ = false;
    int zoom_ = 2;
};

} // namespace station
