#pragma once
// The movie-ad rotation: the ".swf" ads of one category folder, shown one after another. A step looks at the movie
// that shows the ad on air; once the ad has ended the next ad of the list is selected (after the last, the first),
// and selecting an ad hands it to whoever shows it. The Flash-ad overlay runs one as it stands; the left-side panel
// runs one over the side panel's movie (left_side_ad_rotation.h).
//
// An ad's time on air counts from its first frame on the screen (the movie drawing), not from when it was handed
// over: a movie that takes a while to load loses none of its time. Until it draws, only its failure, or a second
// without frames, moves the rotation on.
//
// An ad has ended when, since it was handed over:
//  - its movie reported an end (its last frame reached, or a loop wrapping round). The ends are counted, so a step
//    that comes late, or counters fetched late from the movie's page, miss none: an ad gets its full time and no more;
//  - or, for movies that report no ends, its frame counter went backwards after it was seen moving forward (it
//    wrapped round between two reads), or stands within three frames of the end: at once for a movie without a
//    frame rate (a picture), and once the ad has played its full length (frames over rate) for one with a rate, so
//    the three frames are not cut off.
// A movie that says it cannot be played (its failure) is passed over at once, as below, and named once on standard
// error.
//
// What a movie reports of its frames is its own to forge, and a movie may stop on its first frame: an ad that has
// been on the screen for its length as its file gives it (frames over rate), and a quarter of that and two seconds
// more, has ended whatever it reports; one whose file gives no length, after kNoLengthMicros. Only the time its
// movie draws counts (while its process is gone and comes back, it is not on the screen). Such an ad is named once on
// standard error.
//
// The step is the dialogs' 1 ms TimerFlash, run as logical ticks of 15.625 ms counted from elapsed time by the
// station's clock. It reads only the movie control's cached counters: nothing is asked of the movie's page.
//
// Beyond the plain rule, three things keep a category of bad ads from turning into a storm of reloads:
//  - every ad stays on air for at least one second, so an ad of three frames or fewer (which the rule takes for
//    ended from its first frame) plays for a second instead of one tick, and nothing reloads faster than once a
//    second whatever the counters say;
//  - an ad that still shows no frames at all after that second, or whose movie failed, cannot be played: it is
//    passed over until the list is read again (another category, an import, a deletion, the rotation switched on
//    again), so the operator is told of it once and the window is not given the same dead file over and over;
//  - a step never runs inside another (a message box about an ad keeps the timers running under it).
#include "platform/clock.h"
#include "platform/movie_control.h"
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace station {

// The hidden file list of the rotation dialogs: the ".swf" files of one folder, by name without regard to case.
// Positions count from 0; ListIndex -1 means no current entry. Selecting an entry from code raises Click, also
// when it was the current one already, as the file list box of the dialogs does.
class AdFileList {
public:
    QString Path() const { return path_; }
    // Lists the folder anew with no current entry. A folder that does not exist lists nothing.
    void SetPath(const QString& path);
    int ListIndex() const { return index_; }
    int ListCount() const { return int(names_.size()); }
    QString List(int i) const { return i >= 0 && i < ListCount() ? names_[i] : QString(); }
    QString FileName() const { return List(index_); }
    // Makes position i current and raises Click; false (and nothing happens) when out of range.
    bool SetListIndex(int i);
    // Reads the folder again; the current file stays current (without a Click) when it is still there.
    void Refresh();

    std::function<void()> Click;
    std::function<void()> Listed;   // the folder was read (again)

private:
    void list();
    QString path_;
    QStringList names_;
    int index_ = -1;
};

class AdRotation {
public:
    struct Context {
        Clock& clock;
        // The movie whose counters say where the ad on air is; nullptr counts as a movie at its end.
        std::function<MovieControl*()> watched;
        // Show the ad just selected (its full path).
        std::function<void(const QString& path)> show;
        // The frame counter text ("12 Of 250") after each step.
        std::function<void(const QString& caption)> frames;
        // Runs at the end of every step, whether an ad was selected or not.
        std::function<void()> afterStep;
        // Take the ad on air off: what shows it shows nothing (its file is gone and no ad follows it).
        std::function<void()> clear;
    };

    static constexpr qint64 kMinOnAirMicros = 1000000;
    static constexpr qint64 kNoLengthMicros = 30000000;
    // The longest an ad of the given length (0: none known) stays on the screen.
    static qint64 longestOnAirMicros(qint64 fileLengthMicros);
    static constexpr int kEndFrames = 3;

    explicit AdRotation(Context ctx);
    virtual ~AdRotation();   // the dialogs hold either rotation through this class

    AdFileList File;            // the ads of the rotating category; its current entry is the ad on air
    QString m_Path;             // the ad last selected: folder, "/" and file name

    // The rotation's switch (TimerFlash enabled). Switching it on gives every ad a fresh chance.
    void setRunning(bool on);
    bool running() const;
    Timer& TimerFlash() { return *timer_; }

    // One step of the rotation (TimerFlash's tick).
    void TimerFlash_Timer();
    // Selecting an entry (File's Click): the ad becomes the one on air and is shown.
    void File_Click();
    // The ad on air is gone and none follows it: it is taken off, and the next ad listed comes on at the next step.
    void takeOff();

    // Ads passed over because they showed no frames (names in the current folder).
    const QSet<QString>& unplayable() const { return unplayable_; }
    // How many times an ad was handed over to be shown since the rotation was made.
    int loads() const { return loads_; }

protected:
    // The movie the ad is judged by changed its movie behind the rotation's back (given it again from the start):
    // what it reported before no longer counts, and its time on air begins again at its first frame.
    void judgeAfresh();

private:
    void advance();
    void judge(MovieControl* m);
    // Whether the ad on air has ended by what m shows now (kept once seen until the next hand-over).
    bool adEnded(MovieControl* m, int cur, int total);
    // Takes the ad in the list as unplayable; says so on standard error the first time for its file.
    void passOver(const QString& why);
    // Notes when the ad handed over put its first frame up, as m shows it.
    void noteDrawn(MovieControl* m);
    // Microseconds the ad on air has been on the screen: since its first frame, or since it was handed over while it
    // has none (or while the movie watched shows something else).
    qint64 onAirMicros() const;
    int nextIndex() const;
    Context ctx_;
    QString onAirFolder_, onAirName_;   // the ad last handed over, as listed then
    std::unique_ptr<Timer> timer_;
    QSet<QString> unplayable_;
    QSet<QString> named_;               // files already named on standard error as unplayable
    QSet<QString> overstayed_;          // files already named for staying past their length
    QString lastCaption_;
    qint64 givenAt_ = 0, drawnAt_ = -1;   // on the clock; drawnAt_ -1 until the ad handed over drew
    // How long the ad handed over has been seen drawing, counted at each step since shownSince_ (-1: none yet).
    qint64 shownFor_ = 0, shownSince_ = -1;
    // The movie the ad on air is judged by, as it was when it was last taken as the judge: the ends it had reported
    // then and the last frame read since. Taken anew at each hand-over and whenever that movie changes.
    MovieControl* judge_ = nullptr;
    QString judgeMovie_;
    int endsBefore_ = 0, lastFrame_ = -1, lastTotal_ = 0;
    bool advanced_ = false;   // the counter was seen moving forward since
    bool ended_ = false;
    int loads_ = 0;
    bool inStep_ = false;
};

} // namespace station
