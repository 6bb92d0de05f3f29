#pragma once
// The movie control: shows a movie (.swf) or a picture, plays it at once and loops it.
#include <QColor>
#include <QString>
#include <functional>

class QWidget;

namespace station {

class MovieControl {
public:
    enum class WindowMode { Window, Opaque, Transparent };
    enum class ScaleMode { ShowAll, NoBorder, ExactFit, NoScale };
    // Whose movies a control shows: the station's own branding, or advertisers' movies that change all day. Movies
    // of the two never share a player process, so an ad that breaks or stalls its process cannot touch the branding.
    enum class Trust { Station, Advertiser };

    virtual ~MovieControl() = default;
    virtual QWidget* view() = 0;                         // placed and sized by the owning window
    virtual void setMovie(const QString& path) = 0;      // "" shows nothing
    virtual QString movie() const = 0;
    virtual int currentFrame() const = 0;                // 0-based, as the movie player counts
    virtual int totalFrames() const = 0;                 // 0 with no movie or an unreadable one
    virtual double frameRate() const { return 0; }       // frames a second of the movie; 0 for a still picture
    // The movie's length as its file gives it (frames over rate), read by the program itself: what the movie reports
    // while it plays may be forged. 0 when the file gives none, and for pictures.
    virtual qint64 fileLengthMicros() const { return 0; }
    virtual void setVariable(const QString& name, const QString& value) = 0;
    virtual QString getVariable(const QString& name) const = 0;
    virtual void setWindowMode(WindowMode mode) = 0;
    virtual WindowMode windowMode() const = 0;
    virtual void setScaleMode(ScaleMode mode) = 0;
    virtual void setBackgroundColor(const QColor& colour) = 0;
    virtual void setLoop(bool on) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // Set by the window that owns the control before it gives a movie; Station unless said otherwise.
    virtual void setTrust(Trust) {}
    virtual Trust trust() const { return Trust::Station; }

    // How many times the movie itself reported an end since it was given: its last frame reached, or a looping
    // movie wrapping round to its first frame. Counted, so that a reader who looks late misses no end.
    virtual int endsReported() const { return 0; }
    // Why the movie given cannot be played (refused before it reached the player, failed to load, crashed its
    // page); "" while it plays or has no movie. A failed movie shows nothing.
    virtual QString failure() const { return {}; }
    // The movie given has put its first picture up: false while there is none, while it still loads, and when it
    // failed.
    virtual bool drawing() const { return !movie().isEmpty() && failure().isEmpty(); }
    // Changes whenever the player may have put up a new picture of the movie (0 where that is not followed): a
    // picture that had been drawn can go again without a word, when the player breaks down.
    virtual quint64 renders() const { return 0; }
};

} // namespace station
