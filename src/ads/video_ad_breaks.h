#pragma once
// The video-ad breaks without their window: the countdown to the next break (Timer1, one tick a second), the ad
// rotation across breaks (NextAd) and the [VideoAd] values of Settings.ini. frmVideoAdSett owns one; tests build one
// from stand-ins.
//
// A break pauses the programme and plays the set number of ads one after another in the ad player; each ad's end
// (reported by the output window) asks NextAd for the next one, and the call after the last ad resumes the programme
// where it paused. An ad that cannot be played counts as played and ended at once, so a break always ends and the
// programme never stays paused because of a bad ad.
//
// Nothing black reaches the air: the video-ad layer is laid over the output at the break's start with nothing of it
// on the screen, so that the ad player makes its first picture at the size it is shown with; the layer's picture
// comes on when the first ad's first picture is ready (the programme's paused picture stays on until then), and at
// the end it comes down when the programme's picture is there (at once for the paused programme; a programme started
// during the break may still be opening). A programme started during the break (a schedule, the operator) is held:
// loaded, paused and silent until the break ends.
#include "platform/clock.h"
#include "platform/media_player.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace station {

class IniFile;

namespace videoad {

// What a break needs of the output window. Every member may be empty or answer nullptr (no output window).
struct OutputPort {
    std::function<MediaPlayer*()> programme;      // frmPlayer.Player
    std::function<MediaPlayer*()> adPlayer;       // frmPlayer.AdPlayer
    // true: the layer is laid over the output at its full size, nothing of it reaching the screen (the ads load into
    // it); false: it is taken away.
    std::function<void(bool)> layLayer;
    // true: what the layer holds reaches the screen; false: the layer is taken away.
    std::function<void(bool)> showLayer;
    // While held, a programme started on the output waits paused, and plays when the hold ends.
    std::function<void(bool)> holdProgramme;
};

// The longest the ad layer waits at a break's end for the programme's picture: a programme that cannot show one
// must not keep the ads' last picture on the air.
constexpr int kResumeWaitMs = 3000;

struct BreaksContext {
    BreaksContext(Clock& c, IniFile& s) : clock(c), settings(s) {}
    Clock& clock;
    IniFile& settings;                            // Settings.ini ([VideoAd])
    OutputPort output;
    // The ad's video file, or "" when the ad has none that could play (see adVideoPath).
    std::function<QString(const QString& ad)> videoPath;
};

class VideoAdBreaks {
public:
    explicit VideoAdBreaks(BreaksContext ctx);
    ~VideoAdBreaks();

    // Takes the ad list (the rotation's order) and the stored values: ads per break, interval, the count so far
    // and the rotation position. A stored value that is no whole number from 0 to INT_MAX leaves its member as it
    // was and is named once on standard error.
    void LoadSett(const QStringList& ads);

    // One second of the countdown (Timer1's tick).
    void Timer1_Timer();
    // Starts the next ad of the break, or ends the break after its last ad. Outside a break it does nothing: a late
    // end report from the ad player must not start ads over the running programme.
    void NextAd();

    // The ads-per-break box: typed text governs the following NextAd calls; a choice from its list is also stored.
    void setAdsPerBreakText(const QString& text) { adPlayText_ = text; }
    void chooseAdsPerBreak(const QString& text);
    // The break-interval box: a choice stores it and restarts the countdown from the full interval.
    void chooseInterval(const QString& text);

    // The feature's switch (Timer1.Enabled from the control window). Switched off during a break, the break plays
    // to its end and the countdown stays off; switched on during a break, the countdown starts when the break ends.
    void setCountdownOn(bool on);
    bool countdownOn() const { return wanted_; }
    // The output window went away: a running break ends (its ads can no longer report their ends).
    void outputGone();

    Timer& timer1() { return *timer1_; }
    bool inBreak() const { return inBreak_; }
    // Seconds left until the next break, as txtAdTime shows them.
    qint64 remaining() const { return qint64(AdTime) * 60 - AdTimeCount; }
    QString adsPerBreakText() const { return adPlayText_; }
    QString intervalText() const { return adTimeText_; }
    const QStringList& ads() const { return ads_; }

    // The members as the window knows them.
    int AdCount = 0;
    int CurIndex = 0;         // 1-based index of the ad last started
    int PlayedInBreak = 0;    // NextAd calls in the current break
    int AdTime = 0;           // minutes between breaks
    int AdTimeCount = 0;      // seconds counted towards the next break

    std::function<void()> onRemainingChanged;   // txtAdTime follows
    std::function<void(int row)> onSelectRow;   // ListAd shows the ad started (its click handling is not run)

private:
    void startBreak();
    void endBreak();
    void adPictureReady();
    void programmePictureReady();
    void takeLayerDown();
    MediaPlayer* programme() const;
    MediaPlayer* adPlayer() const;
    void showLayer(bool on) const;
    void layLayer(bool on) const;

    BreaksContext ctx_;
    std::unique_ptr<Timer> timer1_;
    std::unique_ptr<Timer> resumeWait_;           // kResumeWaitMs at the break's end
    std::shared_ptr<VideoAdBreaks*> self_;        // what the players' picture reports reach; cleared with the engine
    QStringList ads_;
    QString adPlayText_, adTimeText_;
    bool wanted_ = false;           // the feature is switched on
    bool inBreak_ = false;
    bool resumeProgramme_ = false;  // the programme was running when the break paused it
    bool layerLaid_ = false;        // the video-ad layer lies over the output, shown or not
    bool layerUp_ = false;          // the video-ad layer's picture is shown
};

} // namespace videoad
} // namespace station
