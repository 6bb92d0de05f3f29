#pragma once
// The online stream on the air: the output window's online layer, its player PlayerOnline, the channel caption and
// the programme player's mute. Both channel dialogs drive the one broadcast, so there is one stream on the air at a
// time, and it outlives the dialog that started it.
//
// A live feed is expected to survive a short network loss: while on the air a watchdog looks at the stream once a
// second, and a stream that ended, failed or stopped bringing new pictures is opened again after a growing pause
// (1, 2, 4, 8, 16, 30, 30, 30 s). After the last attempt the station goes back to its own programme: the layer is
// taken down and the programme gets its sound back, so the viewers never sit in front of a dead stream. Every step
// of this is told in the status text. Nothing here ever waits on the network: the player opens streams on its own.
#include "platform/clock.h"
#include "platform/media_player.h"
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace station {

class OnlineBroadcast : public QObject {
    Q_OBJECT
public:
    // What the broadcast needs of the output window. A player getter gives nullptr while there is no such player.
    struct Output {
        std::function<MediaPlayer*()> stream;       // PlayerOnline
        std::function<MediaPlayer*()> programme;    // Player
        std::function<void(bool)> showLayer;        // picOnline shown / hidden
        std::function<void(const QString&)> setCaption;   // lblChannelName
    };

    static constexpr int kMaxAttempts = 8;
    static constexpr int kStallSeconds = 8;     // no new picture or sound for this long while playing: lost
    static constexpr int kOpenSeconds = 15;     // a stream still not open after this long: lost
    // The pause before reconnection attempt n (1-based), in seconds.
    static int retryDelaySeconds(int attempt);

    OnlineBroadcast(Clock& clock, Output output, QObject* parent = nullptr);
    ~OnlineBroadcast() override;

    // Puts the address on the air: shows the layer, starts the stream, sets the caption and mutes the programme.
    // A stream already on the air is replaced.
    void start(const QString& url, const QString& caption);
    // Takes the stream off the air, whatever state it is in: stops the stream, hides the layer, gives the programme
    // its sound back.
    void stop();

    bool onAir() const { return onAir_; }
    bool reconnecting() const { return attempt_ > 0; }
    int attempt() const { return attempt_; }
    QString url() const { return url_; }
    // What the operator reads in the dialogs' status line: the player's own status, or what the broadcast is doing
    // about a lost stream.
    QString status() const;

    // One look of the watchdog (its timer calls it every second while on the air).
    void watch();

private:
    void lost(const QString& why);
    void reconnect();
    void giveUp(const QString& why);
    void offAir();
    double seconds() const { return double(clock_.elapsedMicros()) / 1e6; }
    MediaPlayer* stream() const { return out_.stream ? out_.stream() : nullptr; }
    MediaPlayer* programme() const { return out_.programme ? out_.programme() : nullptr; }

    Clock& clock_;
    Output out_;
    std::unique_ptr<Timer> watchdog_, retry_;
    QString url_, message_, lostWhy_;
    bool onAir_ = false;
    bool waiting_ = false;       // between a loss and the next attempt
    int attempt_ = 0;            // reconnection attempts since the stream last played
    double lastPosition_ = -1;
    double lastProgress_ = 0;    // seconds (clock) of the last progress, or of the last (re)start
    double retryAt_ = 0;         // seconds (clock) of the next attempt
};

} // namespace station
