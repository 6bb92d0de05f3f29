// The movie pages' memory: renewing every page into a fresh process of the engine without a gap on air.
#include "movie_page.h"
#include "movie_real.h"
#include "platform/web/web_engine_setup.h"
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <unistd.h>

namespace station {

namespace {

qint64 residentKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/statm").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (getpagesize() / 1024) : 0;
}

qint64 steadyMs()
{
    QElapsedTimer t;
    t.start();
    return t.msecsSinceReference();
}

// Near the ceiling a page says how much memory its players hold at every look, 2 s apart: an answer older than this
// is from a page held up since (or from before the process came near).
constexpr int kMemoryAnswerMs = 3000;

// How long a page made afresh after its process died stays out of sight at most while its movies start.
constexpr int kAfterCrashLatestMs = 4000;

// From the fresh page's first frame shown to the old page's end: the frame reaches the screen meanwhile.
constexpr int kOverlapMs = 200;

} // namespace

qint64 MoviePage::growthAllowedKb = 96 * 1024;
qint64 MoviePage::ceilingKb = 1024 * 1024;   // far above what every window's movies take together
int MoviePage::settlingMs = 60 * 1000;
int MoviePage::startLimitMs = 20 * 1000;
// A fresh page's old page may be what holds the memory back: it takes over by then all the same.
int MoviePage::takeOverLatestMs = 15 * 1000;
int MoviePage::standbyAfterMs = -1;
int MoviePage::generation_[kGroups] = {};
qint64 MoviePage::levelKb_[kGroups] = {};
QElapsedTimer MoviePage::generationAt_[kGroups];

QList<MoviePage*>& MoviePage::pages()
{
    static QList<MoviePage*> all;
    return all;
}

bool MoviePage::renewIfGrown(int id)
{
    const int g = group_;
    if (pageGeneration_ != generation_[g]) {   // the others moved on while this page was renewing
        renew(id);
        return true;
    }
    // A new process grows as the engine and Ruffle warm up: its level is taken at the first movie change once it
    // has been up a while, so pages that change movies every second are not renewed over and over for that.
    if (!generationAt_[g].isValid()) generationAt_[g].start();
    if (!ready_ || renewing() || generationAt_[g].elapsed() < settlingMs || readyAt_.elapsed() < settlingMs) return false;
    const qint64 kb = residentKb(page_->renderProcessPid());
    if (kb <= 0) return false;
    if (levelKb_[g] <= 0) {
        levelKb_[g] = kb;
        return false;
    }
    if (kb - levelKb_[g] <= growthAllowedKb) return false;
    renewAll(this, id, g);
    return true;
}

void MoviePage::checkCeiling()
{
    // The movie given alone after crashes of the process is cleared once it plays (one that tells nothing of its
    // frames plays a few seconds after it was given).
    if (auto* trial = static_cast<RealMovie*>(const_cast<void*>(blame(group_).onTrial()));
        trial && movies_.key(trial) && !trial->loading())
        played(trial);
    // A movie held back is tried once the others play; one of them may have stopped loading without a word (its
    // window hidden).
    give(blame(group_).release());
    // A movie that takes more and more memory while it plays is not waited for until a movie changes.
    if (!ready_ || renewing() || pageGeneration_ != generation_[group_]) return;
    // Which window's players grew is asked only once the process has come near the ceiling: the answer is there
    // when it passes, unless a movie's script holds the page up.
    const qint64 kb = residentKb(page_->renderProcessPid());
    if (kb > ceilingKb / 2) askPlayerMemory();
    if (kb > ceilingKb) ceilingPassed(group_);
}

void MoviePage::askPlayerMemory()
{
    // One ask at a time: a page held up by a movie's script answers late, and asks would pile up.
    if (memoryAskedAt_.isValid() && memoryAskedAt_.elapsed() < kMemoryAnswerMs) return;
    memoryAskedAt_.start();
    QPointer<MoviePage> self(this);
    page_->runJavaScript(QStringLiteral("station.memoryKb()"), [self, asked = documents_](const QVariant& kb) {
        if (!self || self->documents_ != asked) return;
        self->memoryAskedAt_.invalidate();
        self->playerKb_ = kb.toLongLong();
        self->memoryAnsweredAt_.start();
    });
}

void MoviePage::ceilingPassed(int group)
{
    // Every movie of the process is in the fresh one again: one that was there at the last pass too is the one
    // that grows, and is not given back (see MovieBlame).
    QList<PageMovies> movies;
    for (MoviePage* p : pages()) {
        if (p->group_ != group) continue;
        PageMovies& page = movies.emplace_back();
        // Players grow fast: a page that has not answered lately is held up, by a movie's script as like as not.
        const bool answered = p->memoryAnsweredAt_.isValid() && p->memoryAnsweredAt_.elapsed() < kMemoryAnswerMs;
        page.playerKb = answered ? p->playerKb_ : -1;
        for (RealMovie* m : std::as_const(p->movies_))
            if (m->kind() == RealMovie::Kind::Hosted || m->kind() == RealMovie::Kind::Direct) page.movies << m;
    }
    QList<MovieBlame::Key> keys = ceilingSuspects(movies, ceilingKb);
    // The likeliest last: a movie that has never shown it plays (its first scripts still run), then the one given
    // last (the others played there before it without growing).
    auto likely = [](MovieBlame::Key k) {
        const auto* m = static_cast<const RealMovie*>(k);
        return std::pair(m->loading() && !m->loadingAgain(), m->givenAt());
    };
    std::stable_sort(keys.begin(), keys.end(),
                     [&](MovieBlame::Key a, MovieBlame::Key b) { return likely(a) < likely(b); });
    if (auto* grower = static_cast<RealMovie*>(const_cast<void*>(blame(group).ceilingPassed(keys, steadyMs()))))
        grower->failedInPage(grower->loadNumber(), QStringLiteral("it took more memory than a movie may"));
    renewAll(nullptr, 0, group);
}

void MoviePage::renewAll(MoviePage* changing, int except, int group)
{
    ++generation_[group];
    levelKb_[group] = 0;
    generationAt_[group].start();
    for (MoviePage* p : QList<MoviePage*>(pages()))
        if (p->group_ == group) p->renew(p == changing ? except : 0);
}

void MoviePage::renew(int except)
{
    finishRenewal();   // a renewal under way ends at once: its old page goes
    dropStandby();     // its process is where the fresh page goes
    pageGeneration_ = generation_[group_];
    ++renewals_;
    retirePage();
    oldView_ = view_;
    makeView();
    setUpPage();
    view_->setGeometry(oldView_->geometry());
    view_->setMask(oldView_->mask());
    if (oldView_->isVisible()) view_->show();
    startAgain(except);
    renewStarted_.start();
    renewTimer_.start();
}

void MoviePage::checkRenewal()
{
    if (!oldView_ && !hiddenLoad_) return renewTimer_.stop();
    // Also when it was asked to show itself and did not say it has (a page out of sight draws no frame to say so).
    // Once asked to show itself, it is given a moment to say it has, so that it is not cut off as its frame goes out.
    // A page made afresh after its process died has no page before it on the screen to wait behind: it shows soon
    // whatever its movies say (each draws as it comes; what has not drawn yet shows what lies beneath).
    const int latest = hiddenLoad_ && !oldView_ ? std::min(takeOverLatestMs, kAfterCrashLatestMs) : takeOverLatestMs;
    if (renewStarted_.elapsed() > latest && (!revealAsked_ || revealAskedAt_.elapsed() > 10 * kOverlapMs)) {
        run(QStringLiteral("station.reveal()"));   // once it has loaded, if it has not yet
        return finishRenewal();
    }
    if (!ready_ || revealAsked_) return;
    QPointer<MoviePage> self(this);
    // The answer may come from a document gone since (the page was made afresh or loaded anew meanwhile): asking
    // the one that replaced it, before it has loaded, to show itself would be lost, and the page kept hidden.
    page_->runJavaScript(QStringLiteral("station.settled()"), [self, asked = documents_](const QVariant& settled) {
        if (!self || self->documents_ != asked || (!self->oldView_ && !self->hiddenLoad_) || !settled.toBool() ||
            !self->renewTimer_.isActive() || self->revealAsked_)
            return;
        // The deadline stays: the page ends the renewal when it says it has been drawn, or at the deadline.
        self->revealAsked_ = true;
        self->revealAskedAt_.start();
        self->page_->runJavaScript(QStringLiteral("station.reveal()"));
    });
}

void MoviePage::renewalRevealed()
{
    QPointer<MoviePage> self(this);
    QTimer::singleShot(kOverlapMs, this, [self] {
        if (self) self->finishRenewal();
    });
}

void MoviePage::finishRenewal()
{
    renewTimer_.stop();
    const bool tookOver = hiddenLoad_ || oldView_;
    hiddenLoad_ = false;
    revealAsked_ = false;
    if (oldView_) {
        // The old page and, once no page holds it any more, its process go.
        oldView_->hide();
        oldView_->deleteLater();
        oldView_ = nullptr;
    }
    // The movies new to their controls meanwhile were held back until the page shows; one whose control is out of
    // sight waits on until it shows (its window hidden: a dialog's preview never opened), as it did before.
    if (tookOver)
        for (RealMovie* m : QList<RealMovie*>(movies_.values()))
            if (m->view() && m->view()->isVisible()) m->giveHeld();
}

} // namespace station
