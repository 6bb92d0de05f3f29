// The movie pages' memory: renewing every page into a fresh process of the engine without a gap on air.
#include "movie_page.h"
#include "movie_real.h"
#include "platform/web/web_engine_setup.h"
#include <QFile>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>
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

// How long a fresh page may take to play its movies before it takes over all the same (its old page may be what
// holds the memory back).
constexpr qint64 kTakeOverAtTheLatestMs = 15000;
// From the fresh page's first frame shown to the old page's end: the frame reaches the screen meanwhile.
constexpr int kOverlapMs = 200;

} // namespace

qint64 MoviePage::growthAllowedKb = 96 * 1024;
qint64 MoviePage::ceilingKb = 1024 * 1024;   // far above what every window's movies take together
int MoviePage::settlingMs = 60 * 1000;
int MoviePage::startLimitMs = 20 * 1000;
int MoviePage::generation_ = 0;
qint64 MoviePage::levelKb_ = 0;
QElapsedTimer MoviePage::generationAt_;

QList<MoviePage*>& MoviePage::pages()
{
    static QList<MoviePage*> all;
    return all;
}

bool MoviePage::renewIfGrown(int id)
{
    if (pageGeneration_ != generation_) {   // the others moved on while this page was renewing
        renew(id);
        return true;
    }
    // A new process grows as the engine and Ruffle warm up: its level is taken at the first movie change once it
    // has been up a while, so pages that change movies every second are not renewed over and over for that.
    if (!generationAt_.isValid()) generationAt_.start();
    if (!ready_ || renewing() || generationAt_.elapsed() < settlingMs || readyAt_.elapsed() < settlingMs) return false;
    const qint64 kb = residentKb(page_->renderProcessPid());
    if (kb <= 0) return false;
    if (levelKb_ <= 0) {
        levelKb_ = kb;
        return false;
    }
    if (kb - levelKb_ <= growthAllowedKb) return false;
    renewAll(this, id);
    return true;
}

void MoviePage::checkCeiling()
{
    // A movie that takes more and more memory while it plays is not waited for until a movie changes.
    if (!ready_ || renewing() || pageGeneration_ != generation_) return;
    if (residentKb(page_->renderProcessPid()) > ceilingKb) renewAll(nullptr, 0);
}

void MoviePage::renewAll(MoviePage* changing, int except)
{
    ++generation_;
    levelKb_ = 0;
    generationAt_.start();
    for (MoviePage* p : QList<MoviePage*>(pages())) p->renew(p == changing ? except : 0);
}

void MoviePage::renew(int except)
{
    finishRenewal();   // a renewal under way ends at once: its old page goes
    pageGeneration_ = generation_;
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
    if (!oldView_) return renewTimer_.stop();
    if (renewStarted_.elapsed() > kTakeOverAtTheLatestMs) {
        run(QStringLiteral("station.reveal()"));   // once it has loaded, if it has not yet
        return finishRenewal();
    }
    if (!ready_) return;
    QPointer<MoviePage> self(this);
    // The answer may come from a document gone since (the page was made afresh or loaded anew meanwhile): asking
    // the one that replaced it, before it has loaded, to show itself would be lost, and the page kept hidden.
    page_->runJavaScript(QStringLiteral("station.settled()"), [self, asked = documents_](const QVariant& settled) {
        if (!self || self->documents_ != asked || !self->oldView_ || !settled.toBool() || !self->renewTimer_.isActive())
            return;
        self->renewTimer_.stop();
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
    if (!oldView_) return;
    // The old page and, once no page holds it any more, its process go.
    oldView_->hide();
    oldView_->deleteLater();
    oldView_ = nullptr;
}

} // namespace station
