#pragma once
// Fakes of the outside world for logic tests: they do what they are told, record what they were asked, and let a
// test say what happens next ("this item ended now", "the operator answers Yes").
#include "platform/platform.h"
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

namespace station::testing {

class FakeMediaPlayer : public MediaPlayer {
public:
    explicit FakeMediaPlayer(QWidget* parent);
    ~FakeMediaPlayer() override;
    QWidget* view() override { return view_; }
    void setUrl(const QString& path) override { setUrlAt(path, 0); }
    void setUrlAt(const QString& path, double startSeconds) override;
    QString url() const override { return url_; }
    void play() override;
    void pause() override;
    void stop() override;
    double currentPosition() const override { return position_; }
    void setCurrentPosition(double s) override;
    double duration() const override { return duration_; }
    int playState() const override { return state_; }
    QString status() const override { return status_; }
    void setMute(bool on) override { mute_ = on; }
    bool mute() const override { return mute_; }
    void setVolume(int v) override { volume_ = v; }
    int volume() const override { return volume_; }
    void setStretchToFit(bool on) override { stretch_ = on; }
    bool stretchToFit() const override { return stretch_; }
    bool pictureReady() const override { return pictureReady_; }

    // Test controls.
    // Whether an item that plays has its first picture at once (the default) or only when the test says so.
    void holdPictures(bool on) { holdPictures_ = on; }
    void pictureArrives();                          // the current item's first picture is made now
    void finish();                                  // the item ended: play state 8 and a media change
    void setDurationOf(const QString& path, double seconds) { durations_[path] = seconds; }
    void setPositionQuietly(double s) { position_ = s; }
    // The next item cannot be played: it ends at once with this status, as the real player's unplayable items do.
    void failNext(const QString& status = QStringLiteral("Error")) { failNext_ = status; }
    // Judge local files as the real player does before it opens them (missing, empty, a folder, a NUL in the name:
    // they end at once). Off by default, so that tests may play names that are no files.
    void judgeFiles(bool on) { judgeFiles_ = on; }
    double startedAt = 0;                           // the start position of the last item set

    QStringList urls;                               // every URL set, in order
    int pauses = 0, plays = 0, stops = 0;

private:
    void setState(int s);
    QPointer<QWidget> view_;
    QString url_, status_, failNext_;
    double position_ = 0, duration_ = 0;
    int state_ = psUndefined, volume_ = 100;
    bool mute_ = false, stretch_ = false, judgeFiles_ = false;
    bool pictureReady_ = false, holdPictures_ = false;
    QHash<QString, double> durations_;
};

class FakeMovie : public MovieControl {
public:
    explicit FakeMovie(QWidget* parent);
    ~FakeMovie() override;
    QWidget* view() override { return view_; }
    void setMovie(const QString& path) override;
    QString movie() const override { return movie_; }
    int currentFrame() const override { return frame_; }
    int totalFrames() const override { return total_; }
    double frameRate() const override { return rate; }
    void setVariable(const QString& n, const QString& v) override { vars[n] = v; }
    QString getVariable(const QString& n) const override { return vars.value(n); }
    void setWindowMode(WindowMode m) override { mode_ = m; }
    WindowMode windowMode() const override { return mode_; }
    void setScaleMode(ScaleMode) override {}
    void setBackgroundColor(const QColor& c) override { background = c; }
    void setLoop(bool on) override { loop = on; }
    void play() override { playing_ = true; }
    void stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }
    void setTrust(Trust t) override { trust_ = t; }
    Trust trust() const override { return trust_; }
    int endsReported() const override { return ends_; }
    QString failure() const override { return failure_; }
    bool drawing() const override { return MovieControl::drawing() && !loading; }
    quint64 renders() const override { return rendered; }

    // Test controls.
    void setFrames(int current, int total) { frame_ = current, total_ = total; }
    void reportEnd() { ++ends_; }
    void fail(const QString& why) { failure_ = why; }
    QHash<QString, QString> vars;
    QStringList movies;
    QColor background;
    bool loop = true;
    double rate = 0;   // the frame rate the movie reports
    bool loading = false;   // the movie given has not put its first picture up yet
    quint64 rendered = 0;   // pictures the player has put up

private:
    QPointer<QWidget> view_;
    QString movie_;
    int frame_ = 0, total_ = 0, ends_ = 0;
    QString failure_;
    bool playing_ = false;
    Trust trust_ = Trust::Station;
    WindowMode mode_ = WindowMode::Window;
};

class FakeBrowser : public WebBrowser {
public:
    explicit FakeBrowser(QWidget* parent);
    ~FakeBrowser() override;
    QWidget* view() override { return view_; }
    void navigate(const QString& url) override { url_ = url, navigations << url; }
    void refresh() override { ++refreshes; }
    QString locationUrl() const override { return url_; }
    void setSilent(bool on) override { silent = on; }
    void setOffline(bool on) override { offline_ = on; }
    bool offline() const override { return offline_; }
    void setZoom(int level) override { zoom_ = level; }
    int zoom() const override { return zoom_; }
    void setBodyAttribute(const QString& n, const QString& v) override { body[n] = v; }

    void completeLoad() { if (onDocumentComplete) onDocumentComplete(url_); }
    // Ends the last navigate or refresh as the real browser would: the page is there, or it cannot be loaded.
    void finishLoad(bool ok, const QString& why = {}) { if (onLoadFinished) onLoadFinished(ok, why); }
    QStringList navigations;
    int refreshes = 0;
    bool silent = false;
    QHash<QString, QString> body;

private:
    QPointer<QWidget> view_;
    QString url_;
    bool offline_ = false;
    int zoom_ = 2;
};

// Answers message boxes and the other dialogs from a script and records what was asked.
class FakeDialogs : public Dialogs {
public:
    struct Asked {
        QString kind;      // "msg", "input", "file", "folder"
        QString text, title;
        MsgButtons buttons = MsgButtons::OK;
        MsgIcon icon = MsgIcon::None;
    };
    MsgAnswer msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString fileOpen(const QString& title, const QString& filter, const QString& startFolder) override;
    QString browseForFolder(QWidget* owner, const QString& title, const QString& startFolder) override;

    // Scripted answers, used in order. A message box with no scripted answer gets its first button (OK, Yes...);
    // an input, file or folder dialog with none is cancelled.
    std::deque<MsgAnswer> answers;
    std::deque<QString> texts;       // input boxes, file and folder dialogs
    std::vector<Asked> asked;
    QStringList messages() const;    // the texts of the message boxes shown
    // Runs while a message box is open, before it is answered: what the station's timers do under a real box,
    // whose event loop keeps them running.
    std::function<void()> whileOpen;

    // The notices shown, in order (a repeated one is not shown again, so it is not here twice).
    struct Noticed {
        QString text, subject, title;
        MsgIcon icon = MsgIcon::None;
    };
    std::vector<Noticed> noticed;
    QStringList noticeTexts() const;

protected:
    void showNotice(const QString& text, const QString& subject, MsgIcon icon, const QString& title) override
    {
        noticed.push_back({text, subject, title, icon});
    }
};

class FakeDesktop : public Desktop {
public:
    bool registerHotKey(int id, Qt::KeyboardModifiers m, int key) override;
    void unregisterHotKey(int id) override { hotKeys.remove(id); }
    void showTaskbar(bool show) override { taskbarShown = show, ++taskbarCalls; }
    int showCursor(bool show) override { return cursorCount += show ? 1 : -1; }
    QPoint cursorPos() const override { return cursor; }
    void setCursorPos(const QPoint& p) override { cursor = p; }
    Qt::MouseButtons mouseButtons() const override { return buttons; }
    void setStartWithLogin(const QString& name, const QString& program) override { startEntries[name] = program; }
    void setScreenSaverActive(bool active) override { screenSaverActive = active, ++screenSaverCalls; }
    void monitorPowerOff() override { ++monitorOffs; }
    void keepOnTop(QWidget* w, bool on) override { onTop[w] = on; }
    // Like the real desktop: a move needs a window and a held button, any button.
    void startSystemMove(QWidget* w) override
    {
        if (w && buttons != Qt::NoButton) moves << w;
    }
    void setColorKey(QWidget* w, const QColor& key) override { colorKeys[w] = key; }
    void followColorKey(QWidget* w, const QColor& key, int fps, bool on) override { keyFollows[w] = {key, fps, on}; }
    void setBlank(QWidget* w, bool on) override { blank[w] = on; }
    bool compositing() const override { return composited; }
    void setOpacity(QWidget* w, double o) override { opacity[w] = o; }
    void setClickThrough(QWidget* w, bool on) override { clickThrough[w] = on; }
    bool startProcess(const QString& program, const QStringList& args) override;

    void pressHotKey(int id) { if (onHotKey) onHotKey(id); }

    struct HotKey { Qt::KeyboardModifiers modifiers; int key; };
    QHash<int, HotKey> hotKeys;
    QSet<int> heldByOthers;          // ids whose registration fails
    bool taskbarShown = true;
    int taskbarCalls = 0, cursorCount = 0, screenSaverCalls = 0, monitorOffs = 0;
    bool screenSaverActive = true;
    Qt::MouseButtons buttons = Qt::NoButton;   // the buttons the operator holds
    QPoint cursor;
    QHash<QString, QString> startEntries;
    QHash<QWidget*, bool> onTop, clickThrough;
    QHash<QWidget*, QColor> colorKeys;
    struct KeyFollow { QColor key; int fps = 0; bool on = false; };
    QHash<QWidget*, KeyFollow> keyFollows;   // the last followColorKey of each window
    QHash<QWidget*, bool> blank;             // the last setBlank of each window
    bool composited = false;                 // a compositing manager runs
    QHash<QWidget*, double> opacity;
    QList<QWidget*> moves;
    QList<QStringList> started;      // program then its arguments
    bool startSucceeds = true;
};

class FakeMonitors : public Monitors {
public:
    FakeMonitors();                  // one 1920 x 1080 monitor with a 40-pixel panel at the bottom
    QList<MonitorInfo> list() const override { return monitors; }
    double twipsPerPixelX() const override { return tpp; }
    double twipsPerPixelY() const override { return tpp; }
    void addMonitor(const QRect& r, const QRect& work = {});
    QList<MonitorInfo> monitors;
    double tpp = 15;
};

class FakeConnectivity : public Connectivity {
public:
    bool query(quint32& f, QString& n) override
    {
        ++queries;
        f = flags, n = name;
        return connected;
    }
    bool connected = true;
    quint32 flags = connLan;
    QString name = QStringLiteral("eth0");
    int queries = 0;
};

} // namespace station::testing
