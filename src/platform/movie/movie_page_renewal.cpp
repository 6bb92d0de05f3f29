// The movie pages' memory: renewing every page into a fresh process of the engine without a gap on air.
#include "movie_page.h"
#include "movie_real.h"
#include "platform/web/web_engine_setup.h"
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

// From the fresh page's first frame shown to the old page's end: the frame reaches the screen meanwhile.
constexpr int kOverlapMs = 200;

} // namespace

qint64 MoviePage::growthAllowedKb = 96 * 1024;
qint64 MoviePage::ceilingKb = 1024 * 1024;   // far above what every window's movies take together
int MoviePage::settlingMs = 60 * 1000;
int MoviePage::startLimitMs = 20 * 1000;
// A fresh page's old page may be what holds the memory back: it takes over by then all the same.
int MoviePage::takeOverLatestMs = 15 * 1000;
int MoviePage::generation_[2] = {0, 0};
qint64 MoviePage::levelKb_[2] = {0, 0};
QElapsedTimer MoviePage::generationAt_[2];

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
    // A movie that takes more and more memory while it plays is not waited for until a movie changes.
    if (!ready_ || renewing() || pageGeneration_ != generation_[group_]) return;
    if (residentKb(page_->renderProcessPid()) <= ceilingKb) return;
    // Every movie of the process is in the fresh one again: one that was there at the last pass too is the one
    // that grows, and is not given back.
    QList<RealMovie*> present;
    for (MoviePage* p : pages())
        if (p->group_ == group_)
            for (RealMovie* m : std::as_const(p->movies_))
                if (m->kind() == RealMovie::Kind::Hosted || m->kind() == RealMovie::Kind::Direct) present << m;
    std::stable_sort(present.begin(), present.end(),
                     [](RealMovie* a, RealMovie* b) { return a->givenAt() < b->givenAt(); });
    QList<MovieBlame::Key> keys(present.begin(), present.end());
    if (auto* grower = static_cast<RealMovie*>(const_cast<void*>(blame(group_).ceilingPassed(keys))))
        grower->failedInPage(grower->loadNumber(), QStringLiteral("it took more memory than a movie may"));
    renewAll(nullptr, 0, group_);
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
    if (renewStarted_.elapsed() > takeOverLatestMs && (!revealAsked_ || revealAskedAt_.elapsed() > 10 * kOverlapMs)) {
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
    // The movies new to their controls meanwhile were held back until the page shows.
    if (tookOver)
        for (RealMovie* m : QList<RealMovie*>(movies_.values())) m->giveHeld();
}

} // namespace station
