#pragma once
// The movie control: pictures drawn natively, .swf movies played by Ruffle in the window's shared movie page.
// ActionScript 2 movies play inside a generated host movie that reports their frames and reaches their variables;
// ActionScript 3 movies take their frame count from the header and their current frame from the time played.
// Frame counters are cached here, so reading them costs nothing; a read asks the page to keep them fresh for a while
// (the page fetches them only while someone reads them). Time played is measured on the station's clock.
#include "platform/clock.h"
#include "platform/movie_control.h"
#include "movie_page.h"
#include "swf_header.h"
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <utility>
#include <vector>

namespace station {

class MoviePage;
class MoviePicture;

class RealMovie : public MovieControl {
public:
    RealMovie(QWidget* parent, Clock& clock);
    // On the installed platform's clock, or on a real clock of its own where no platform is installed.
    explicit RealMovie(QWidget* parent);
    ~RealMovie() override;
    QWidget* view() override { return view_; }
    void setMovie(const QString& path) override;
    QString movie() const override { return movie_; }
    int currentFrame() const override;
    int totalFrames() const override;
    void setVariable(const QString& name, const QString& value) override;
    QString getVariable(const QString& name) const override;
    void setWindowMode(WindowMode mode) override;
    WindowMode windowMode() const override { return mode_; }
    void setScaleMode(ScaleMode mode) override;
    void setBackgroundColor(const QColor& colour) override;
    void setLoop(bool on) override;
    void play() override;
    void stop() override;
    bool isPlaying() const override { return playing_; }
    int endsReported() const override;
    QString failure() const override { return failure_; }
    void setTrust(Trust trust) override;
    Trust trust() const override { return trust_; }

    enum class Kind { None, Picture, Hosted, Direct };
    Kind kind() const { return kind_; }
    // The page the control's movies play in; nullptr until a movie of the control first showed.
    MoviePage* page() const { return page_; }
    // From the page: the frame counters of a hosted movie ("current,total,ends", current counted from 1).
    void framesReported(const QString& text);
    // From the page: the movie given to it as `load` cannot play (the player refused it or gave up on it, or it took
    // the page's process down with it).
    void failedInPage(int load, const QString& why);
    // From the page: the movie given to it as `load` asked for an address it may not have (the network, a file
    // outside its folder, a script or a window of the page), which was refused. Standard error hears of it once, and
    // of no more than the first few things each movie asks for.
    void refusedInPage(int load, const QString& address);
    // Which of this control's movies the page was last given, counted; a report about an older one is stale.
    int loadNumber() const { return loads_; }
    // The movie the page was given as `load`, while the control still remembers it ("" for one it does not).
    QString movieOfLoad(int load) const;
    // From the page: the movie given to it as `load`, which this control has left for another since, broke its player
    // before the page let it go. It is named, and given to any control again it fails at once, unless its file has
    // changed meanwhile.
    void failedAfterItLeft(int load, const QString& why);
    // The control shows: a movie held back while it was hidden goes to the page now.
    void giveHeld();
    // True while the movie given to the page has not shown that it plays: a crash of the page now is blamed on it.
    bool loading() const;
    // Loading again in a page made afresh, after it had played: it played there before, so it is not the newcomer.
    bool loadingAgain() const { return loading() && reloadedFrom_ >= 0; }
    bool drawing() const override;
    quint64 renders() const override;
    qint64 givenAt() const { return startedAt_; }   // when the program gave the control this movie, on the clock
    // A hosted movie that has waited more than limitMs where it could have started, and has not reported its frames.
    bool startOverdue(qint64 limitMs) const
    {
        return kind_ == Kind::Hosted && held_.isEmpty() && !checking_ && !reported() && startWait_.overdue(limitMs);
    }
    StartWait& startWait() { return startWait_; }
    // Its window shows it: a movie out of sight may not run, and its wait to start does not count.
    bool shown() const { return onScreen(); }
    // The page's process died: nothing of the movie is drawn until it reports again in the page made afresh.
    void pageLost()
    {
        standing_ = true;
        if (!std::exchange(drawn_, false) || !view_) return;
        view_->update();
        if (view_->window()) view_->window()->update();
    }
    double frameRate() const override { return info_.frameRate; }
    qint64 fileLengthMicros() const override;
    // The script addresses the movie's file holds (see SwfInfo::scriptAddresses).
    const QStringList& scriptAddresses() const { return info_.scriptAddresses; }
    // The page started again: load the movie into it anew.
    void reloadInPage()
    {
        if (kind_ != Kind::Hosted && kind_ != Kind::Direct) return;
        pending_ = given_;
        loadSwf();
    }
    // Movies that declare more than this unpacked are checked on another thread (see setMovie).
    static constexpr quint32 kCheckedAsideFrom = 4u * 1024 * 1024;
    // True while the movie given is being checked on another thread.
    bool checking() const { return checking_ != 0; }
    // True once the page has reported the movie's own counters.
    bool reported() const { return reportedTotal_ > 0; }
    // The page must fetch this movie's counters whoever reads them: until its first report (which lets the variables
    // set meanwhile through), and while it plays without looping (it is stopped on its last frame).
    bool needsReports() const
    {
        return kind_ == Kind::Hosted && held_.isEmpty() && !checking_ && (!reported() || (!loop_ && playing_ && !ended_));
    }

private:
    // The movie cannot play: it is taken off the air, failure() says why, and standard error hears of it once.
    void fail(const QString& why);
    void checkAside(const QString& path);
    void checkedAside(quint64 id, const QString& why, const SwfInfo& info);
    void unloadCurrent();
    // `fresh`: the movie is new to the control (set), not given again (a new page, a new look).
    void loadSwf(bool fresh = false);
    void applyLook();
    void flushVariables();
    bool onScreen() const;
    // Frames a hosted movie has played since it was given, counted from 0 through every page it was loaded into:
    // given again to a page (a renewal, a restart after a crash, a new look) it starts over there, but its count goes
    // on from where it stood, so that a reader sees neither its counter go back nor an end it did not reach.
    long long played() const;
    // The same within the page it plays in now, from its last report (and the time since, off the screen).
    long long playedInPage() const;
    double rate() const { return info_.frameRate > 0 ? info_.frameRate : 12; }
    // Whole frames at `rate` in the time since `micros` on the clock.
    long long framesSince(qint64 micros, double rate) const
    {
        return (long long)std::floor(double(clock_.elapsedMicros() - micros) * rate / 1e6);
    }

    Clock& clock_;
    QPointer<QWidget> view_;
    MoviePicture* picture_ = nullptr;
    QPointer<MoviePage> page_;
    int slot_ = 0;
    QString movie_;
    Kind kind_ = Kind::None;
    SwfInfo info_;
    WindowMode mode_ = WindowMode::Window;
    ScaleMode scale_ = ScaleMode::ShowAll;
    QColor background_;
    bool loop_ = true, playing_ = true, targetLoaded_ = false;
    // A movie given while its control is hidden waits for the control to show before the page plays it: a hidden
    // window (the crawler's strip while it is off) costs the page no player, and after a crash or a renewal the
    // windows on the screen get theirs first. A control whose movie never showed has no page at all: its window's
    // page, and the process that page may start, is made when the movie first shows.
    QJsonObject held_;
    bool heldFresh_ = false;   // the movie held is new to the control
    bool drawn_ = false;   // the movie given has reported its frames once, in this page or one before
    bool ended_ = false;   // a movie that does not loop was stopped on its last frame
    std::vector<std::pair<QString, QString>> pending_;   // variables set before the movie was there
    std::vector<std::pair<QString, QString>> given_;     // every variable set on this movie, in order
    // Cached counters: the last report, and when it came (to carry on while the page cannot run the movie), in
    // microseconds of the clock; -1 before the first report.
    int reportedFrame_ = 0, reportedTotal_ = 0, reportedEnds_ = 0;
    // The count of the pages before this one (played() less playedInPage()); and, from the moment the movie is given
    // to a page again until that page first reports, where the count stood then and when (-1: it was not given again).
    long long carried_ = 0, reloadedFrom_ = -1;
    qint64 reloadedAt_ = 0;
    // Its page's process died: nothing shows the movie until it reports in the page made afresh, so its count stands
    // where it was meanwhile (an ad on air gets its whole time).
    bool standing_ = false;
    qint64 reportedAt_ = -1, startedAt_ = 0, loadedAt_ = 0;
    QString failure_;
    int loads_ = 0;
    std::vector<std::pair<int, QString>> loadedMovies_;   // the last few loads and their movies
    Trust trust_ = Trust::Station;
    StartWait startWait_;
    quint64 checking_ = 0;   // the check of the movie given under way on another thread; 0 for none
};

} // namespace station
