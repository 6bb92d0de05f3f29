#pragma once
// The one web page and view that play every .swf movie control of one top-level window. The view lies over the
// window just above the controls' placeholders, shaped to the parts of them that are visible; each control has a
// slot in the page at its placeholder's place. Frame counters of all controls are fetched in one call per tick, and
// only while they are needed: until a movie first reports (its variables wait for that), while a movie that does not
// loop plays towards its end (it is stopped there), and for a second after someone last read a counter. A movie
// that nobody watches costs the page nothing beyond playing it.
#include "movie_blame.h"
#include "platform/movie_control.h"
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QTimer>

class QWebEnginePage;
class QWebEngineView;
class QWidget;

namespace station {

class RealMovie;

class MoviePage : public QObject {
public:
    // The page of the window that holds w for movies of that trust, made on first use: a window holding both the
    // station's movies and advertisers' has a page for each, each in its own process.
    static MoviePage* forWidget(QWidget* w, MovieControl::Trust trust = MovieControl::Trust::Station);
    // The folder of the Ruffle files and the host page; "" when it cannot be found.
    static QString ruffleFolder();
    ~MoviePage() override;

    int attach(RealMovie* movie);
    void detach(int id);
    // Gives the control's movie to the page; false when the page holds it back: a movie new to the control (`fresh`,
    // not given again) while a page taking over loads out of sight would play there unseen, its time running while
    // the screen still shows the one before. It is given once the page shows (RealMovie::giveHeld).
    bool load(int id, const QJsonObject& options, bool fresh);
    void unload(int id);
    void setVariable(int id, const QString& path, const QString& value);
    QString getVariable(int id, const QString& path, int timeoutMs = 3000);
    void control(int id, const QString& what);
    void layoutSoon();
    // Someone reads a frame counter: fetch them for the next second.
    void framesWanted();
    // Start or stop fetching the counters after a movie's needs changed (loaded, looping, playing).
    void reviewPolling();
    bool polling() const { return pollTimer_.isActive(); }
    bool ready() const { return ready_; }
    QWebEngineView* webView() const { return view_; }
    // Pictures of the page rendered so far, by every view it had.
    quint64 renders() const { return renders_; }
    // The shaped area the view covers, in the window's coordinates (for tests).
    QRegion coveredRegion() const { return covered_; }
    // Memory. Every movie page of one trust shares one process of the engine (one is far cheaper than one per
    // window; the station's own movies and the advertisers' have one each). Ruffle and the engine keep a little of every movie played, and a station changes movies for weeks:
    // once that process has grown growthAllowedKb beyond its level (taken at the first movie change after it settled,
    // settlingMs after its start), or past ceilingKb at any time, every page is renewed: a fresh page in a fresh
    // process (the pages of one generation share a profile, and a profile's pages never share a process with
    // another's) loads hidden beneath the old one and takes over once its movies play, and the old process goes
    // when its last page does. renewals() counts this page's renewals; renewing() is true until the old page went.
    // Pages of the two trusts are renewed apart. A process that passes the ceiling twice with the same movie in it
    // fails that movie instead of giving it back.
    // How long a movie may wait to report its frames before it counts as failed, counted only while it could have
    // (see StartWait).
    static int startLimitMs;
    // How long a page loaded hidden (a renewal's, or one made afresh after its process died) may take to play its
    // movies before it shows all the same.
    static int takeOverLatestMs;
    static qint64 growthAllowedKb;
    static qint64 ceilingKb;
    static int settlingMs;
    int renewals() const { return renewals_; }
    bool renewing() const { return oldView_ != nullptr; }
    // True while a page made afresh after its process died loads its movies out of sight.
    bool reloadingHidden() const { return hiddenLoad_; }
    // A page in reserve: once every movie page has played all its movies for standbyAfterMs, each page that shows
    // a movie readies a twin in a process of its own (one for the twins of each process), its player code loaded,
    // while no movie starts. When the page's process dies, the twins take over at once (the group moves into their
    // process) and only the movies are given again; fresh twins follow once every movie plays again a while.
    // Negative (the default): no reserve. Twins cost a whole process with a player for every page all day, more
    // than the rest of a trust's movies together, for the rare crash of a process: after one, the pages start
    // again in a fresh process, and an ad's window comes back with its rotation.
    static int standbyAfterMs;
    bool standbyReady() const { return standby_ && standbyReady_; }
    int group() const { return group_; }
    // From the controls: the movie shows that it plays; the control's movie went (another, none, failed, gone);
    // `failed`: for what it did in the page.
    void played(RealMovie* movie);
    void forget(RealMovie* movie, bool failed = false);
    // The groups of pages that share a process: 0 holds every window's page of the station's own movies; the
    // advertisers' movies of each top-level window (every layer of it: the output window's side panel and strip)
    // have a group of their own, so that an ad holding its process (a big movie unpacking, a long script, a player
    // breaking down) holds no other window's ads. Windows beyond the groups (a dialog's preview opened) share the
    // last. Each process costs its own engine, player code and compositing: one for each window on air, no more.
    static constexpr int kGroups = 3;
    // Blame across all pages of one group (they share a process).
    static MovieBlame& blame(int group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MoviePage(QWidget* top, int group);
    void run(const QString& script);
    void poll();
    void layout();
    void watch(QWidget* w);
    // The page's web page: a fresh one, or `warm`, a twin that has its host and player code loaded.
    void setUpPage(QWebEnginePage* warm = nullptr);
    // Loads the host page anew (`hostLoaded`: a twin taken over holds it already) and gives every movie but `except`
    // (and those held back on suspicion) its movie again.
    void startAgain(int except, bool hostLoaded = false);
    // The page's process died: a fresh view and page load the movies out of sight, and show once they play.
    void restartAfterCrash();
    static void give(MovieBlame::Key released);
    void makeView();
    void retirePage();
    // Readies a twin page once every movie page has been at rest a while (see standbyAfterMs); the twin, if it is
    // alive and ready, taken for the page (nullptr when there is none), or let go of.
    void checkStandby();
    QWebEnginePage* takeStandby();
    void dropStandby();
    // The movie taken for the cause when the page breaks down: of those loading for the first time (not given again
    // to a page made afresh after they played), the one the program gave last; with `orLastGiven`, when none loads,
    // the last given of all; 0 for none.
    int likelyCause(bool orLastGiven = false) const;
    void unclaimed(const QString& address);
    bool renewIfGrown(int id);
    // Every page moves to a new generation (a fresh process); `except` is the control whose movie is changing.
    static void renewAll(MoviePage* changing, int except, int group);
    void renew(int except);
    void checkRenewal();
    void renewalRevealed();
    void finishRenewal();
    void checkCeiling();
    // The process of `group` passed its ceiling: the movie to blame, if any, and every page renewed.
    static void ceilingPassed(int group);
    static QList<MoviePage*>& pages();
    static int generation_[kGroups];
    static qint64 levelKb_[kGroups];
    static QElapsedTimer generationAt_[kGroups];

    QWidget* top_;
    int group_ = 0;
    QWebEngineView* view_ = nullptr;
    quint64 renders_ = 0;
    QWebEnginePage* page_ = nullptr;
    bool ready_ = false, polling_ = false;
    int documents_ = 0;   // host documents loaded into the page so far, the first counted 0
    bool brokenDown_ = false;   // the page's player code broke down: a fresh page is on its way
    bool codeKnown_ = false;    // the page has said whether its player code is ready
    QHash<int, int> turns_;     // control -> the load whose player the page has begun to make
    QStringList queue_;
    QHash<int, RealMovie*> movies_;
    QHash<int, QString> placed_;
    QList<QPointer<QWidget>> watched_;
    QRegion covered_;
    QTimer pollTimer_, layoutTimer_;
    QElapsedTimer wantedAt_;   // when a counter was last read; invalid before the first read
    QElapsedTimer readyAt_;    // when the page last finished loading
    QElapsedTimer lookedAt_;   // when the page last answered a look at the counters
    int nextId_ = 1;
    int renewals_ = 0;
    int pageGeneration_ = 0;
    QWebEngineView* oldView_ = nullptr;   // the page being taken over from, shown until the new one plays
    bool hiddenLoad_ = false;             // made afresh after its process died, shown once its movies play
    bool revealAsked_ = false;
    QElapsedTimer revealAskedAt_;
    QTimer renewTimer_, ceilingTimer_;
    QElapsedTimer renewStarted_;
    void askPlayerMemory();
    qint64 playerKb_ = -1;   // the memory this page's players hold, as the page last said; -1: not known
    QElapsedTimer memoryAskedAt_, memoryAnsweredAt_;
    QWebEnginePage* standby_ = nullptr;
    bool standbyReady_ = false;
    int standbyGeneration_ = 0;   // the generation whose profile the twin is in
    QElapsedTimer standbyMadeAt_;
};

} // namespace station
