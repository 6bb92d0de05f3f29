#pragma once
// The online stream on the air: the output window's online layer, its player PlayerOnline, the channel caption and
// the programme player's mute. Both channel dialogs drive the one broadcast, so there is one stream on the air at a
// time, and it outlives the dialog that started it.
//
// The viewers never sit in front of a dead stream: while the stream is up a watchdog looks at it once a second, and
// a stream that ended, failed, does not open or stops bringing new pictures hands the output back to the station's
// own programme within seconds (the layer goes down, the programme has its sound again). The channel is then tried
// again in the background, silent and out of sight, at once and every kRetrySeconds after, for as long as the
// broadcast is not stopped; once an attempt has its first picture the stream goes up again. Every step of this is
// told in the status text. Nothing here ever waits on the network: the player opens streams on its own.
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

    // The watchdog looks once a second, so the programme is back at most a second after these limits.
    static constexpr int kStallSeconds = 3;     // no new picture or sound for this long while up: lost
    static constexpr int kOpenSeconds = 4;      // a stream put up that has no picture after this long: lost
    static constexpr int kRetrySeconds = 15;    // between attempts in the background

    OnlineBroadcast(Clock& clock, Output output, QObject* parent = nullptr);
    ~OnlineBroadcast() override;

    // Puts the address on the air: shows the layer, starts the stream, sets the caption and mutes the programme.
    // A stream already on the air is replaced.
    void start(const QString& url, const QString& caption);
    // Takes the stream off the air, whatever state it is in: stops the stream, hides the layer, gives the programme
    // its sound back.
    void stop();

    // The broadcast runs (started and not stopped), whether its stream is up or being tried again.
    bool onAir() const { return onAir_; }
    // The stream was lost and is being tried again in the background; the programme is on the air meanwhile.
    bool reconnecting() const { return onAir_ && !up_; }
    int attempt() const { return attempt_; }
    QString url() const { return url_; }
    // What the operator reads in the dialogs' status line: the player's own status, or what the broadcast is doing
    // about a lost stream.
    QString status() const;

    // One look of the watchdog (its timer calls it every second while on the air).
    void watch();

private:
    void lost(const QString& why);
    void tryAgain();
    void pictureReady();
    void openStream();
    void outputGone();
    double seconds() const { return double(clock_.elapsedMicros()) / 1e6; }
    MediaPlayer* stream() const { return out_.stream ? out_.stream() : nullptr; }
    MediaPlayer* programme() const { return out_.programme ? out_.programme() : nullptr; }
    void showStream(bool on);

    Clock& clock_;
    Output out_;
    std::unique_ptr<Timer> watchdog_, retry_;
    std::shared_ptr<OnlineBroadcast*> self_;   // what the stream's picture report reaches; cleared with the broadcast
    QString url_, message_, lostWhy_;
    bool onAir_ = false;
    bool up_ = false;            // the layer is up over the muted programme
    int attempt_ = 0;            // attempts in the background since the stream was lost
    double lastPosition_ = -1;
    double lastProgress_ = 0;    // seconds (clock) of the last progress, or of the last (re)start
    double retryAt_ = 0;         // seconds (clock) of the next attempt
};

} // namespace station
