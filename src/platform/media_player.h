#pragma once
// The media player of the programme, the video ads and the online streams.
#include <QString>
#include <functional>

class QWidget;

namespace station {

// Play states as the station reads them.
enum PlayState {
    psUndefined = 0, psStopped = 1, psPaused = 2, psPlaying = 3, psScanForward = 4, psScanReverse = 5,
    psBuffering = 6, psWaiting = 7, psMediaEnded = 8, psTransitioning = 9, psReady = 10, psReconnecting = 11
};

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;
    virtual QWidget* view() = 0;                       // the picture; laid out by the owning window
    virtual void setUrl(const QString& path) = 0;      // starts at once; "" stops and clears
    // Starts the item at once at a position, so that the first picture shown is the one at that position.
    virtual void setUrlAt(const QString& path, double startSeconds)
    {
        setUrl(path);
        if (startSeconds > 0) setCurrentPosition(startSeconds);
    }
    virtual QString url() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual double currentPosition() const = 0;        // seconds
    virtual void setCurrentPosition(double seconds) = 0;
    virtual double duration() const = 0;               // seconds of the current item, 0 while unknown
    virtual int playState() const = 0;                 // PlayState
    virtual QString status() const = 0;                // "Playing", "Stopped", an error text...
    virtual void setMute(bool on) = 0;
    virtual bool mute() const = 0;
    virtual void setVolume(int volume) = 0;            // 0..100
    virtual int volume() const = 0;
    virtual void setStretchToFit(bool on) = 0;
    virtual bool stretchToFit() const = 0;
    // The current item's first picture has been made in the view's window, whether that window is shown yet or not
    // (an item without a picture: once it plays). False again as soon as another item is set. What covers the
    // output waits for this, so that it never puts up a black picture of a stream or an ad that is still opening.
    // A player that cannot tell counts an item that plays or pauses as having its picture, and reports nothing.
    virtual bool pictureReady() const { return playState() == psPlaying || playState() == psPaused; }

    // The current item changed, or its state did (an ended item reports here with play state 8, once). An item that
    // cannot be played (missing, no media, a folder, a broken name) ends too: it reports play state 8 the same way.
    std::function<void()> onMediaChange;
    // The position was set (a seek), from oldPosition to newPosition seconds.
    std::function<void(double oldPosition, double newPosition)> onPositionChange;
    std::function<void(int newState)> onPlayStateChange;
    // pictureReady() became true for the current item.
    std::function<void()> onPictureReady;
};

} // namespace station
