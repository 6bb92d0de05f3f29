#pragma once
// The media player on libmpv. The picture is drawn through mpv's render API into an OpenGL window of its own; where no OpenGL
// context can be made (the offscreen platform) mpv decodes without a video output, so timing, positions and the end
// of an item behave the same. Events are drained on the user-interface thread.
#include "platform/media_player.h"
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>

struct mpv_handle;
struct mpv_event;

namespace station {

class MpvVideoWindow;

class MpvPlayer : public QObject, public MediaPlayer {
    Q_OBJECT
public:
    explicit MpvPlayer(QWidget* parent);
    ~MpvPlayer() override;

    QWidget* view() override { return view_; }
    void setUrl(const QString& path) override;
    void setUrlAt(const QString& path, double startSeconds) override;
    QString url() const override { return url_; }
    void play() override;
    void pause() override;
    void stop() override;
    double currentPosition() const override;
    void setCurrentPosition(double seconds) override;
    double duration() const override;
    int playState() const override { return state_; }
    QString status() const override { return status_; }
    void setMute(bool on) override;
    bool mute() const override { return mute_; }
    void setVolume(int volume) override;
    int volume() const override { return volume_; }
    void setStretchToFit(bool on) override;
    bool stretchToFit() const override { return stretch_; }

    // True when the picture is drawn (an OpenGL context could be made for the view).
    bool drawsVideo() const { return video_ != nullptr; }
    // The view has drawn at least one frame of the current item.
    bool firstFrameShown() const { return framesShown_ > 0; }
    std::function<void()> onFirstFrame;        // the first frame of an item was drawn

    // Whether an OpenGL context can be made on this display (asked once).
    static bool openGlAvailable();

private:
    friend class MpvVideoWindow;
    static void wakeup(void* self);
    void drain();
    void handle(const mpv_event& e);
    void setState(int s, const QString& status);
    void reportEnd();
    void endUnplayable(const QString& why);
    void frameDrawn();
    void setFlag(const char* name, bool on);
    void command(std::initializer_list<const char*> args);

    mpv_handle* mpv_ = nullptr;
    QPointer<QWidget> view_;
    QPointer<QWidget> video_;      // the picture's window container, or none without OpenGL
    QPointer<QObject> glWindow_;   // the MpvVideoWindow in it
    std::atomic<bool> wakePending_{false};

    QString url_, status_;
    int state_ = psUndefined;
    int volume_ = 100;
    bool mute_ = false, stretch_ = true;
    qint64 entry_ = -1;             // mpv's playlist entry of the current item
    qint64 startedEntry_ = -1;      // the entry mpv last started
    bool paused_ = false;
    bool loaded_ = false;           // the current item is open
    bool endReported_ = false;      // its end was reported
    bool stopped_ = false;          // stop() was asked; play() loads the item again
    double pendingSeek_ = -1;       // a seek asked before the item was open
    double seekTarget_ = -1;        // a seek that has not landed yet
    int framesShown_ = 0;
};

} // namespace station
