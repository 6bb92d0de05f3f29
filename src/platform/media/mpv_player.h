#pragma once
// The media player on libmpv. mpv draws the picture itself into a window of the view's on the display, with the output
// that suits the machine (its GPU output on a real GPU, else its plain X11 or Xv output); where there is no window
// system (the offscreen platform) mpv decodes without a video output, so timing, positions and the end of an item
// behave the same. Events are drained on the user-interface thread.
#include "platform/media_player.h"
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>

struct mpv_handle;
struct mpv_event;

namespace station {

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
    bool pictureReady() const override { return pictureReady_; }

    // True when the picture is drawn (there is a window system to draw into).
    bool drawsVideo() const { return picture_ != nullptr; }
    // The first frame of the current item has reached the picture's window on the display.
    bool firstFrameShown() const { return firstFrameShown_; }
    std::function<void()> onFirstFrame;        // the first frame of an item reached the display
    // Frames mpv has dropped so far, at the video output or at the decoder (not shown either way).
    qint64 framesDropped() const;

    // mpv's video outputs for this machine, in the order tried ("null" without a window system). Asked once.
    static QString videoOutput();

private:
    static void wakeup(void* self);
    void drain();
    void handle(const mpv_event& e);
    void setState(int s, const QString& status);
    void reportEnd();
    void endUnplayable(const QString& why);
    void pictureMade();
    void pictureDrawn();
    void watchFrames(bool on);
    void setFlag(const char* name, bool on);
    void command(std::initializer_list<const char*> args);

    mpv_handle* mpv_ = nullptr;
    QPointer<QWidget> view_;
    QPointer<QWidget> picture_;    // the window mpv draws into, or none without a window system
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
    bool firstFrameShown_ = false;
    bool pictureReady_ = false;     // the current item's first picture is in mpv's window
    bool watchingFrames_ = false;   // waiting for a frame drawn while the picture is on the display
    static constexpr uint64_t kFrameWatch = 1;   // mpv's reply id of that watch
};

} // namespace station
