#include "movie_page.h"
#include "movie_real.h"
#include "platform/web/web_engine_setup.h"
#include "swf_check.h"
#include "swf_writer.h"
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unistd.h>

namespace station {

namespace {

const char* kPageProperty = "stationMoviePage";

// The page tells the program what it cannot ask about later (a movie that failed) as console lines of its own. It
// plays untrusted movies: it answers no dialog, opens no window, grants nothing, and never leaves its host document
// (the page itself refuses what a movie asks for and names the movie; this is the last fence).
class MovieWebPage : public QWebEnginePage {
public:
    MovieWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
    {
        refuseWhatAsksAPerson(this);
        connect(this, &QWebEnginePage::certificateError, this,
                [](QWebEngineCertificateError e) { e.rejectCertificate(); });
        settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    }
    std::function<void(const QJsonObject&)> onNotice;
    QUrl host;   // the document the page holds; it goes nowhere else

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        static const QString prefix = QStringLiteral("station:");
        if (!message.startsWith(prefix) || !onNotice) return;
        onNotice(QJsonDocument::fromJson(message.mid(prefix.size()).toUtf8()).object());
    }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return isMainFrame && url.adjusted(QUrl::RemoveFragment) == host.adjusted(QUrl::RemoveFragment);
    }
};

QString jsString(const QString& s)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// Stacking position of w inside top: the index of each ancestor among its siblings, from the top down.
QList<int> stackKey(QWidget* top, QWidget* w)
{
    QList<int> key;
    for (QWidget* c = w; c && c != top; c = c->parentWidget())
        key.prepend(c->parentWidget() ? int(c->parentWidget()->children().indexOf(c)) : 0);
    return key;
}

// The group of the advertisers' movies of a top-level window (every layer of it): one of its own while there are
// groups left.
int advertisersGroup(QWidget* window)
{
    static QPointer<QWidget> windows[MoviePage::kGroups - 1];
    for (int i = 0; i < MoviePage::kGroups - 1; ++i)
        if (windows[i] == window) return i + 1;
    for (int i = 0; i < MoviePage::kGroups - 1; ++i)
        if (!windows[i]) {
            windows[i] = window;
            return i + 1;
        }
    return MoviePage::kGroups - 1;
}

// False once the process ends or has begun to, even before the engine has told of it (a process killed together
// with another).
bool processAlive(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    constexpr qulonglong kExiting = 0x4;
    return fields.size() > 6 && fields[0] != "Z" && fields[0] != "X" && !(fields[6].toULongLong() & kExiting);
}

// A twin that died with the page's process may not have said so when it takes over: by then it surely has gone.
constexpr int kTwinDeathSeenMs = 3000;
// How long after its process died a page without a twin waits for the twins' pages to be back.
constexpr int kBehindTwinsMs = 2000;

// What a page kept in reserve loads to ready its player code: one empty frame.
const QString& emptyMovieBase64()
{
    static const QString data = [] {
        swf::Writer w(8, QSize(1, 1), 25);
        w.showFrame();
        return QString::fromLatin1(w.finish().toBase64());
    }();
    return data;
}

// How long a page kept in reserve may take to ready its player code before it is made again.
constexpr qint64 kStandbyReadyWithinMs = 60 * 1000;

} // namespace

QString MoviePage::ruffleFolder()
{
    QStringList candidates;
    QString env = qEnvironmentVariable("STATION_RUFFLE_DIR");
    if (!env.isEmpty()) candidates << env;
    candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/ruffle");
#ifdef STATION_RUFFLE_BUILD_DIR
    candidates << QStringLiteral(STATION_RUFFLE_BUILD_DIR);
#endif
    for (const QString& c : candidates)
        if (QFileInfo::exists(c + QStringLiteral("/host.html")) && QFileInfo::exists(c + QStringLiteral("/ruffle.js")))
            return QDir(c).absolutePath();
    return {};
}

MoviePage* MoviePage::forWidget(QWidget* w, MovieControl::Trust trust)
{
    if (!w) return nullptr;
    // One page for the movies that draw into one window of the display: the top-level window, or the nearest native
    // layer inside it. A layer with a window of its own (the output window's strip and side panel) covers whatever its
    // parent draws, so a page drawn into the parent beneath it would never be seen.
    QWidget* top = w->nativeParentWidget();
    if (!top) top = w->window();
    const int group = trust == MovieControl::Trust::Advertiser ? advertisersGroup(w->window()) : 0;
    const QByteArray property = kPageProperty + QByteArray::number(group);
    if (auto* p = top->property(property.constData()).value<QObject*>()) return static_cast<MoviePage*>(p);
    QString folder = ruffleFolder();
    if (folder.isEmpty()) return nullptr;
    auto* page = new MoviePage(top, group);
    top->setProperty(property.constData(), QVariant::fromValue<QObject*>(page));
    page->page_->load(QUrl::fromLocalFile(folder + QStringLiteral("/host.html")));
    return page;
}

MoviePage::MoviePage(QWidget* top, int group) : QObject(top), top_(top), group_(group)
{
    pages().append(this);
    pageGeneration_ = generation_[group_];
    makeView();
    setUpPage();
    pollTimer_.setInterval(40);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { poll(); });
    layoutTimer_.setSingleShot(true);
    layoutTimer_.setInterval(0);
    connect(&layoutTimer_, &QTimer::timeout, this, [this] { layout(); });
    renewTimer_.setInterval(100);
    connect(&renewTimer_, &QTimer::timeout, this, [this] { checkRenewal(); });
    ceilingTimer_.setInterval(2000);
    connect(&ceilingTimer_, &QTimer::timeout, this, [this] {
        checkCeiling();
        checkStandby();
    });
    ceilingTimer_.start();
    top_->installEventFilter(this);
}

void MoviePage::makeView()
{
    view_ = new QWebEngineView(top_);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setAttribute(Qt::WA_TranslucentBackground);
    keepUndrawnViewClear(view_, [self = QPointer<MoviePage>(this)] {
        if (self) ++self->renders_;
    });
    view_->hide();
}

void MoviePage::setUpPage(QWebEnginePage* warm)
{
    MovieWebPage* page = nullptr;
    if (warm) {
        warm->disconnect(this);
        warm->setParent(view_);
        page = static_cast<MovieWebPage*>(warm);
    } else {
        page = new MovieWebPage(movieWebProfile(group_, pageGeneration_), view_);
        page->host = QUrl::fromLocalFile(ruffleFolder() + QStringLiteral("/host.html"));
    }
    brokenDown_ = false;
    page->onNotice = [this](const QJsonObject& notice) {
        if (notice.contains(QStringLiteral("revealed"))) return renewalRevealed();
        if (notice.contains(QStringLiteral("code"))) {
            codeKnown_ = true;
            return;
        }
        if (notice.contains(QStringLiteral("turn"))) {
            turns_[notice.value(QStringLiteral("turn")).toInt()] = notice.value(QStringLiteral("load")).toInt();
            return;
        }
        if (notice.contains(QStringLiteral("refused"))) {
            if (RealMovie* m = movies_.value(notice.value(QStringLiteral("refused")).toInt()))
                m->refusedInPage(notice.value(QStringLiteral("load")).toInt(),
                                 notice.value(QStringLiteral("address")).toString());
            return;
        }
        if (notice.contains(QStringLiteral("unclaimed"))) return unclaimed(notice.value(QStringLiteral("unclaimed")).toString());
        if (!notice.contains(QStringLiteral("failed"))) return;
        const int id = notice.value(QStringLiteral("failed")).toInt();
        const int load = notice.value(QStringLiteral("load")).toInt();
        const QString why = notice.value(QStringLiteral("why")).toString();
        if (!notice.value(QStringLiteral("panicked")).toBool()) {
            if (RealMovie* m = movies_.value(id)) m->failedInPage(load, why);
            return;
        }
        // A player that broke down breaks the player code the whole page shares: the other players of the page break
        // down with it, whichever says so first (the first made, not the cause). The movie loading for the first time
        // is taken for the cause, as when a page's process dies; when none loads (a movie tells its first frame before
        // its first scripts are done), the one given last; the others are no one's fault. Fresh pages in a fresh
        // process take over without the cause, the way a renewal does (the others play on in the old page until the new
        // one shows them): what the broken player code took stays with the old process, and it may be much. Once: what
        // the broken page says after that is not heard. Not from inside the page's own notice, which the renewal
        // retires.
        if (brokenDown_) return;
        brokenDown_ = true;
        // A player whose control has left it for another movie is let go of as soon as the page runs again: one
        // that breaks down before that was holding the page all along (its control's new movie waits behind it),
        // unless another movie of the page is still starting.
        RealMovie* reporter = movies_.value(id);
        if (const int starting = likelyCause(false); reporter && (!starting || starting == id) &&
                                                     load != reporter->loadNumber()) {
            const QString earlier = reporter->movieOfLoad(load);
            if (!earlier.isEmpty() && earlier != reporter->movie()) {
                reporter->failedAfterItLeft(load, why);
                QTimer::singleShot(0, this, [this] { renewAll(this, 0, group_); });
                return;
            }
        }
        int cause = likelyCause(true);
        if (!cause) cause = id;
        if (RealMovie* culprit = movies_.value(cause))
            culprit->failedInPage(cause == id ? load : culprit->loadNumber(), why);
        QTimer::singleShot(0, this, [this, cause] { renewAll(this, cause, group_); });
    };
    page_ = page;
    page_->setBackgroundColor(Qt::transparent);
    view_->setPage(page_);
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok) return;
        ready_ = true;
        readyAt_.start();
        const QStringList queued = std::exchange(queue_, {});
        for (const QString& s : queued) page_->runJavaScript(s);
        layout();
    });
    // A station runs for weeks: when the page's process dies, start the page again and give every control its
    // movie again.
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status == QWebEnginePage::NormalTerminationStatus) return;
                // The process may have died for a movie still loading, in this page or another of the process, or
                // for no movie at all (killed, out of memory): see MovieBlame. A page whose host had not loaded ran
                // no movie there. Whoever is not held back is given again at once.
                QList<MovieBlame::Key> loading;
                if (ready_)
                    for (RealMovie* m : std::as_const(movies_))
                        if (m->loading()) loading << m;
                const MovieBlame::Verdict verdict = blame(group_).crashed(loading);
                // A page made while the engine still tears the dead process down would be given to it and die too.
                QPointer<MoviePage> self(this);
                ready_ = false;
                view_->hide();   // the dead process's view shows white
                QTimer::singleShot(0, this, [self, verdict] {
                    if (!self) return;
                    self->restartAfterCrash();
                    for (MovieBlame::Key k : verdict.guilty) {
                        auto* culprit = static_cast<RealMovie*>(const_cast<void*>(k));
                        if (self->movies_.key(culprit))
                            culprit->failedInPage(culprit->loadNumber(), QStringLiteral("it took its page's process down"));
                    }
                    if (self) give(blame(self->group_).release());
                });
            });
}

void MoviePage::unclaimed(const QString& address)
{
    // The page stopped an address in itself (a javascript: one) without knowing which movie asked: the movie whose
    // own code holds it did. The page tells at most the address's start, and the movie's file was searched for
    // such addresses when it was checked (no file is read here: a movie may ask many times a second). The address
    // asked may be built from what the file holds ("javascript:" and a number), so either may start the other.
    // Nobody is named when more than one movie holds it.
    RealMovie* asker = nullptr;
    QString whole;
    for (RealMovie* m : std::as_const(movies_)) {
        if (m->kind() != RealMovie::Kind::Hosted && m->kind() != RealMovie::Kind::Direct) continue;
        const QStringList& held = m->scriptAddresses();
        const auto it = std::find_if(held.cbegin(), held.cend(), [&](const QString& text) {
            return address.startsWith(text) || text.startsWith(address);
        });
        if (it == held.cend()) continue;
        if (asker && asker->movie() != m->movie()) return;
        asker = m;
        whole = it->size() > address.size() ? *it : address;
    }
    if (asker) return asker->refusedInPage(asker->loadNumber(), whole);
    // The page tells late: the asker may be the movie a control played just before, gone since.
    for (RealMovie* m : std::as_const(movies_)) {
        const int load = m->loadNumber() - 1;
        const QString before = m->movieOfLoad(load);
        SwfInfo info;
        QString why;
        if (before.isEmpty() || !checkedBefore(before, info, why)) continue;
        for (const QString& text : std::as_const(info.scriptAddresses))
            if (address.startsWith(text) || text.startsWith(address))
                return m->refusedInPage(load, text.size() > address.size() ? text : address);
    }
}

int MoviePage::likelyCause(bool orLastGiven) const
{
    int cause = 0, last = 0;
    // A page made afresh gives all its movies again at once: the one the program gave last is the newcomer.
    auto later = [&](int id, int than) { return !than || movies_.value(id)->givenAt() > movies_.value(than)->givenAt(); };
    for (auto it = movies_.cbegin(); it != movies_.cend(); ++it) {
        if (it.value()->loading() && !it.value()->loadingAgain() && later(it.key(), cause)) cause = it.key();
        const auto kind = it.value()->kind();
        if ((kind == RealMovie::Kind::Hosted || kind == RealMovie::Kind::Direct) && later(it.key(), last)) last = it.key();
    }
    return cause ? cause : orLastGiven ? last : 0;
}

void MoviePage::retirePage()
{
    // The old page plays on until it goes, but nothing it says concerns the controls any more.
    page_->disconnect(this);
    static_cast<MovieWebPage*>(page_)->onNotice = nullptr;
}

void MoviePage::restartAfterCrash()
{
    // The dead process's view shows a white box, and a page loaded anew into it keeps showing white between
    // movies: a fresh view and page take over, out of sight until their movies play. The movies draw nothing
    // meanwhile, so the windows that hold them show what lies beneath.
    retirePage();
    QWebEngineView* dead = view_;
    // The group moves into the process its twins keep warm, where there are any: the first of its pages to restart
    // takes it there, and the others follow (the dead process's profile would give them a fresh process, cold).
    const int g = group_;
    bool toTwins = pageGeneration_ != generation_[g];
    if (!toTwins && std::any_of(pages().cbegin(), pages().cend(),
                                [g](const MoviePage* p) { return p->group_ == g && p->standbyReady(); })) {
        ++generation_[g];
        levelKb_[g] = 0;
        generationAt_[g].start();
        toTwins = true;
    }
    pageGeneration_ = generation_[g];
    QWebEnginePage* warm = takeStandby();
    makeView();
    setUpPage(warm);
    view_->setGeometry(dead->geometry());
    view_->setMask(dead->mask());
    dead->hide();
    dead->deleteLater();
    hiddenLoad_ = true;
    revealAsked_ = false;
    renewStarted_.start();
    for (RealMovie* m : std::as_const(movies_)) m->pageLost();
    if (toTwins && !warm) {
        // A page without a twin starts its players from nothing, on the thread that the twins' pages share: after
        // they are back.
        QTimer::singleShot(kBehindTwinsMs, this, [this, fresh = QPointer<QWebEnginePage>(page_)] {
            if (fresh && fresh == page_) startAgain(0);
        });
        return;
    }
    startAgain(0, warm != nullptr);
    if (!warm) return;
    QPointer<QWebEnginePage> twin(page_);
    QTimer::singleShot(kTwinDeathSeenMs, this, [this, twin] {
        if (!twin || twin != page_ || processAlive(page_->renderProcessPid())) return;
        ready_ = false;
        view_->hide();
        restartAfterCrash();
    });
}

void MoviePage::checkStandby()
{
    const int g = group_;
    if (standby_ && (standbyGeneration_ != generation_[g] + 1 ||
                     (!standbyReady_ && standbyMadeAt_.elapsed() > kStandbyReadyWithinMs)))
        dropStandby();
    // Also after a twin that went (its process died, its code failed): not over and over.
    if (standbyAfterMs < 0 || standby_ || (standbyMadeAt_.isValid() && standbyMadeAt_.elapsed() < standbyAfterMs))
        return;
    // Only for a page that shows a movie (a page without one starts again at once), once every movie page has
    // played all its movies for a while, and not while a movie starts (an ad's change): twins readied meanwhile
    // would take the processor from a start. A page that loads, renews or takes over starts the while again.
    if (std::none_of(movies_.cbegin(), movies_.cend(), [](const RealMovie* m) {
            return (m->kind() == RealMovie::Kind::Hosted || m->kind() == RealMovie::Kind::Direct) && m->shown();
        }))
        return;
    static QElapsedTimer restingSince;
    bool starting = false;
    for (const MoviePage* p : pages()) {
        if (!p->ready_ || p->hiddenLoad_ || p->renewing() || p->pageGeneration_ != generation_[p->group_])
            return restingSince.invalidate();
        for (const RealMovie* m : p->movies_) starting = starting || (m->loading() && m->shown());
    }
    if (starting) return;
    if (!restingSince.isValid()) restingSince.start();
    if (restingSince.elapsed() < standbyAfterMs) return;
    standbyGeneration_ = generation_[g] + 1;
    auto* twin = new MovieWebPage(movieWebProfile(g, standbyGeneration_), this);
    twin->host = QUrl::fromLocalFile(ruffleFolder() + QStringLiteral("/host.html"));
    twin->setBackgroundColor(Qt::transparent);
    standby_ = twin;
    standbyReady_ = false;
    standbyMadeAt_.start();
    auto dropLater = [this, twin] {
        QTimer::singleShot(0, this, [this, twin] {
            if (standby_ == twin) dropStandby();
        });
    };
    twin->onNotice = [this, dropLater](const QJsonObject& notice) {
        if (!notice.contains(QStringLiteral("code"))) return;
        if (notice.value(QStringLiteral("code")).toBool()) standbyReady_ = true;
        else dropLater();
    };
    connect(twin, &QWebEnginePage::loadFinished, this, [this, twin](bool ok) {
        if (standby_ != twin) return;
        if (!ok) return dropStandby();
        twin->runJavaScript(QStringLiteral("station.warm(%1)").arg(jsString(emptyMovieBase64())));
    });
    connect(twin, &QWebEnginePage::renderProcessTerminated, this, [this, twin, dropLater] {
        if (standby_ == twin) standbyReady_ = false;   // not to be taken over from now on
        dropLater();
    });
    QUrl host = twin->host;
    host.setFragment(QStringLiteral("hidden"));
    twin->load(host);
}

QWebEnginePage* MoviePage::takeStandby()
{
    if (!standby_ || !standbyReady_ || standbyGeneration_ != pageGeneration_ ||
        !processAlive(standby_->renderProcessPid())) {
        dropStandby();
        return nullptr;
    }
    standbyReady_ = false;
    return std::exchange(standby_, nullptr);
}

void MoviePage::dropStandby()
{
    standbyReady_ = false;
    if (QWebEnginePage* twin = std::exchange(standby_, nullptr)) {
        twin->disconnect(this);
        twin->deleteLater();
    }
}

void MoviePage::give(MovieBlame::Key released)
{
    if (released) static_cast<RealMovie*>(const_cast<void*>(released))->reloadInPage();
}

MovieBlame& MoviePage::blame(int group)
{
    static MovieBlame groups[kGroups];
    static const bool wired = [] {
        for (int g = 0; g < kGroups; ++g)
            groups[g].othersLoading = [g](MovieBlame::Key except) {
                for (const MoviePage* p : pages()) {
                    if (p->group_ != g) continue;
                    for (const RealMovie* m : p->movies_)
                        if (m != except && !groups[g].held(m) && m->loading()) return true;
                }
                return false;
            };
        return true;
    }();
    (void)wired;
    return groups[std::clamp(group, 0, kGroups - 1)];
}

void MoviePage::played(RealMovie* movie) { give(blame(group_).played(movie)); }

void MoviePage::forget(RealMovie* movie, bool failed)
{
    give(failed ? blame(group_).failed(movie) : blame(group_).gone(movie));
}

void MoviePage::startAgain(int except, bool hostLoaded)
{
    ready_ = false;
    polling_ = false;
    ++documents_;
    playerKb_ = -1;
    memoryAskedAt_.invalidate();
    memoryAnsweredAt_.invalidate();
    queue_.clear();
    codeKnown_ = false;
    turns_.clear();
    placed_.clear();
    QUrl host = QUrl::fromLocalFile(ruffleFolder() + QStringLiteral("/host.html"));
    // A page that takes over from another shows nothing until all its movies play (see renew); loaded anew (its
    // process died meanwhile), it is looked at again until they do.
    if (oldView_ || hiddenLoad_) {
        host.setFragment(QStringLiteral("hidden"));
        revealAsked_ = false;
        renewTimer_.start();
    }
    if (hostLoaded) {
        // The twin loaded its host hidden and readied its player code while the page played.
        ready_ = true;
        readyAt_.start();
        codeKnown_ = true;
    } else {
        page_->load(host);
    }
    const MovieBlame& suspects = blame(group_);
    for (auto it = movies_.cbegin(); it != movies_.cend(); ++it)
        if (it.key() != except && !suspects.held(it.value())) it.value()->reloadInPage();
    layoutSoon();
}

MoviePage::~MoviePage()
{
    pages().removeAll(this);
    if (top_) top_->setProperty((kPageProperty + QByteArray::number(group_)).constData(), QVariant());
}

int MoviePage::attach(RealMovie* movie)
{
    int id = nextId_++;
    movies_.insert(id, movie);
    watch(movie->view());
    layoutSoon();
    return id;
}

void MoviePage::detach(int id)
{
    if (RealMovie* m = movies_.take(id)) forget(m);
    placed_.remove(id);
    run(QStringLiteral("station.drop(%1)").arg(id));
    reviewPolling();
    layoutSoon();
}

void MoviePage::run(const QString& script)
{
    if (ready_) page_->runJavaScript(script);
    else queue_ << script;
}

bool MoviePage::load(int id, const QJsonObject& options, bool fresh)
{
    renewIfGrown(id);
    if (fresh && (oldView_ || hiddenLoad_)) {
        layoutSoon();
        return false;
    }
    run(QStringLiteral("station.load(%1, %2)")
            .arg(id)
            .arg(QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact))));
    reviewPolling();
    layoutSoon();
    return true;
}

void MoviePage::unload(int id) { run(QStringLiteral("station.unload(%1)").arg(id)); }

void MoviePage::setVariable(int id, const QString& path, const QString& value)
{
    run(QStringLiteral("station.setVar(%1, %2, %3)").arg(id).arg(jsString(path), jsString(value)));
}

void MoviePage::control(int id, const QString& what)
{
    run(QStringLiteral("station.control(%1, %2)").arg(id).arg(jsString(what)));
}

QString MoviePage::getVariable(int id, const QString& path, int timeoutMs)
{
    if (!ready_) return {};
    // The answer may come after we stopped waiting: it then lands in state that outlives this call.
    struct Answer {
        QString value;
        bool done = false;
        QPointer<QEventLoop> loop;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    page_->runJavaScript(QStringLiteral("station.getVar(%1, %2)").arg(id).arg(jsString(path)),
                         [answer](const QVariant& v) {
                             answer->value = v.toString();
                             answer->done = true;
                             if (answer->loop) answer->loop->quit();
                         });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!answer->done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answer->done ? answer->value : QString();
}

namespace {
constexpr qint64 kWantedForMs = 1000;
}

void MoviePage::framesWanted()
{
    wantedAt_.start();
    if (!pollTimer_.isActive()) reviewPolling();
}

void MoviePage::reviewPolling()
{
    const bool wanted = wantedAt_.isValid() && wantedAt_.elapsed() < kWantedForMs;
    double rate = 0;
    for (RealMovie* m : std::as_const(movies_))
        if (m->kind() == RealMovie::Kind::Hosted && (wanted || m->needsReports()))
            rate = std::max(rate, m->frameRate() > 0 ? m->frameRate() : 12.0);
    if (rate <= 0) {
        pollTimer_.stop();
        return;
    }
    pollTimer_.setInterval(std::clamp(int(std::lround(1000.0 / rate)), 20, 200));
    if (!pollTimer_.isActive()) pollTimer_.start();
}

void MoviePage::poll()
{
    layout();
    reviewPolling();
    if (!pollTimer_.isActive() || !ready_) {
        lookedAt_.invalidate();
        return;
    }
    if (polling_) return;
    polling_ = true;
    QPointer<MoviePage> self(this);
    QElapsedTimer asked;
    asked.start();
    page_->runJavaScript(QStringLiteral("station.frames()"), [self, asked, doc = documents_](const QVariant& v) {
        if (!self) return;
        self->polling_ = false;
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            if (RealMovie* m = self->movies_.value(it.key().toInt())) m->framesReported(it.value().toString());
        if (doc != self->documents_) return;
        const qint64 step = self->lookedAt_.isValid() ? self->lookedAt_.restart() : (self->lookedAt_.start(), 0);
        // A hosted movie the player could not load leaves the host's empty stage: it has failed once it waited
        // long enough where it could have started.
        const MovieBlame& suspects = blame(self->group_);
        for (const int id : QList<int>(self->movies_.keys())) {
            RealMovie* m = self->movies_.value(id);
            // Until the page has its player code, and until the players made before it are, no movie can start.
            if (!m || suspects.held(m) || m->reported() || !self->codeKnown_ ||
                self->turns_.value(id, -1) != m->loadNumber())
                continue;
            m->startWait().looked(step, asked.elapsed(), m->shown(), self->pollTimer_.interval());
            if (m->startOverdue(startLimitMs))
                m->failedInPage(m->loadNumber(), QStringLiteral("it did not start playing"));
        }
    });
}

void MoviePage::layoutSoon()
{
    if (!layoutTimer_.isActive()) layoutTimer_.start();
}

void MoviePage::watch(QWidget* w)
{
    for (QWidget* c = w; c && c != top_; c = c->parentWidget()) {
        bool known = std::any_of(watched_.begin(), watched_.end(), [c](const QPointer<QWidget>& p) { return p == c; });
        if (known) continue;
        c->installEventFilter(this);
        watched_ << c;
    }
}

bool MoviePage::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::ParentChange: layoutSoon(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void MoviePage::layout()
{
    if (!top_ || !view_) return;
    struct Slot {
        int id;
        QRect rect;
        QRegion visible;
        QList<int> key;
        QWidget* topChild;
    };
    std::vector<Slot> entries;
    QRegion all;
    for (auto it = movies_.begin(); it != movies_.end(); ++it) {
        QWidget* v = it.value()->view();
        RealMovie::Kind kind = it.value()->kind();
        bool playsHere = v && (kind == RealMovie::Kind::Hosted || kind == RealMovie::Kind::Direct) && top_->isAncestorOf(v);
        bool shown = playsHere && v->isVisibleTo(top_);
        Slot s{it.key(), {}, {}, {}, nullptr};
        if (playsHere) s.rect = QRect(v->mapTo(top_, QPoint()), v->size());
        if (shown) {
            s.rect = QRect(v->mapTo(top_, QPoint()), v->size());
            s.visible = s.rect;
            // Clip to every ancestor, and take away what lies above the control inside them.
            QWidget* c = v;
            while (c->parentWidget() && c->parentWidget() != top_) {
                QWidget* p = c->parentWidget();
                s.visible &= QRect(p->mapTo(top_, QPoint()), p->size());
                const QObjectList& sib = p->children();
                for (qsizetype i = sib.indexOf(c) + 1; i < sib.size(); ++i) {
                    auto* o = qobject_cast<QWidget*>(sib[i]);
                    if (o && !o->isHidden() && !o->isWindow())
                        s.visible -= QRect(o->mapTo(top_, QPoint()), o->size());
                }
                c = p;
            }
            s.topChild = c;
            s.visible &= top_->rect();
            s.key = stackKey(top_, v);
            all += s.visible;
        }
        entries.push_back(s);
    }
    covered_ = all;
    if (all.isEmpty()) {
        view_->hide();
    } else {
        QRect bounds = all.boundingRect();
        // Stack the view right above the highest of the window's children that holds a visible control.
        QWidget* highest = nullptr;
        const QObjectList& kids = top_->children();
        for (const Slot& s : entries)
            if (s.topChild && (!highest || kids.indexOf(s.topChild) > kids.indexOf(highest))) highest = s.topChild;
        QWidget* above = nullptr;
        for (qsizetype i = kids.indexOf(highest) + 1; i < kids.size(); ++i) {
            auto* o = qobject_cast<QWidget*>(kids[i]);
            if (o && o != view_ && !o->isWindow()) {
                above = o;
                break;
            }
        }
        qsizetype viewAt = kids.indexOf(view_), aboveAt = above ? kids.indexOf(above) : kids.size();
        if (above && viewAt != aboveAt - 1) view_->stackUnder(above);
        else if (!above && viewAt != kids.size() - 1) view_->raise();
        if (view_->geometry() != bounds) view_->setGeometry(bounds);
        QRegion mask = all.translated(-bounds.topLeft());
        if (view_->mask() != mask) view_->setMask(mask);
        if (view_->isHidden()) view_->show();
    }
    // Place the entries in the page, the higher in the window the higher in the page.
    std::vector<const Slot*> order;
    for (const Slot& s : entries) order.push_back(&s);
    std::stable_sort(order.begin(), order.end(), [](const Slot* a, const Slot* b) { return a->key < b->key; });
    QPoint origin = view_->geometry().topLeft();
    int z = 1;
    for (const Slot* s : order) {
        QRect r = s->rect.translated(-origin);
        bool visible = !s->visible.isEmpty();
        QString placement = QStringLiteral("station.place(%1, %2, %3, %4, %5, %6, %7)")
                                .arg(s->id)
                                .arg(r.x())
                                .arg(r.y())
                                .arg(r.width())
                                .arg(r.height())
                                .arg(z++)
                                .arg(visible ? QStringLiteral("true") : QStringLiteral("false"));
        if (placed_.value(s->id) != placement) {
            placed_[s->id] = placement;
            run(placement);
        }
    }
}

} // namespace station
