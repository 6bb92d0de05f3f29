#include "movie_real.h"
#include "movie_page.h"
#include "movie_picture.h"
#include "platform/platform.h"
#include "platform/qt/qt_clock.h"
#include "swf_check.h"
#include "swf_host.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QResizeEvent>
#include <QSet>
#include <QThreadPool>
#include <QUrl>
#include <cstdio>
#include <cmath>

namespace station {

namespace {

// The control's own widget: the place the owning window gives the movie. Pictures are drawn on it; .swf movies
// play in the window's movie page over it.
class MovieView : public QWidget {
public:
    MovieView(QWidget* parent, RealMovie* owner) : QWidget(parent), owner_(owner) {}
    MoviePicture* picture = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        if (picture) picture->setGeometry(QRect(QPoint(), e->size()));
    }
    void showEvent(QShowEvent*) override { owner_->giveHeld(); }

private:
    RealMovie* owner_;
};

QString scaleName(MovieControl::ScaleMode m)
{
    switch (m) {
    case MovieControl::ScaleMode::NoBorder: return QStringLiteral("noBorder");
    case MovieControl::ScaleMode::ExactFit: return QStringLiteral("exactFit");
    case MovieControl::ScaleMode::NoScale: return QStringLiteral("noScale");
    case MovieControl::ScaleMode::ShowAll: break;
    }
    return QStringLiteral("showAll");
}

// Standard error hears of each movie and cause once: a rotation gives the same bad movie again and again.
void nameOnce(const QString& movie, const QString& why)
{
    static QSet<QString> named;
    const QString key = movie + QLatin1Char('\n') + why;
    if (named.contains(key)) return;
    named.insert(key);
    std::fprintf(stderr, "movie %s cannot play: %s\n", qPrintable(movie), qPrintable(why));
}

// Movies that broke their player after their control had left them, with why, and their file as it was then: given
// again unchanged, they fail at once.
struct EarlierFailure {
    QString why;
    QDateTime modified;
    qint64 size = -1;
};
QHash<QString, EarlierFailure>& earlierFailures()
{
    static QHash<QString, EarlierFailure> failures;
    return failures;
}

QString earlierFailure(const QString& path)
{
    const auto it = earlierFailures().constFind(path);
    if (it == earlierFailures().cend()) return {};
    const QFileInfo file(path);
    if (file.lastModified() != it->modified || file.size() != it->size) {
        earlierFailures().remove(path);   // mended, or another movie by that name
        return {};
    }
    return it->why;
}

// Movies being checked aside, by the number of their check: a check's result reaches its control only while the
// control waits for it (the main thread alone touches this).
QHash<quint64, RealMovie*>& checksUnderWay()
{
    static QHash<quint64, RealMovie*> all;
    return all;
}

const QString kNoPlayer = QStringLiteral("the movie player (Ruffle) is not installed beside the program");

Clock& installedClock()
{
    if (Platform::installed()) return platform().clock();
    static QtClock own;
    return own;
}

} // namespace

RealMovie::RealMovie(QWidget* parent) : RealMovie(parent, installedClock()) {}

RealMovie::RealMovie(QWidget* parent, Clock& clock) : clock_(clock)
{
    auto* v = new MovieView(parent, this);
    picture_ = new MoviePicture(v);
    picture_->hide();
    v->picture = picture_;
    if (parent) v->show();   // shown with its window, as a control placed on a form is
    view_ = v;
}

RealMovie::~RealMovie()
{
    checksUnderWay().remove(checking_);
    if (page_ && slot_) page_->detach(slot_);   // and forgets it
    delete view_.data();
}

void RealMovie::unloadCurrent()
{
    if (kind_ == Kind::Picture) {
        picture_->clear();
        picture_->hide();
    } else if ((kind_ == Kind::Hosted || kind_ == Kind::Direct) && page_ && slot_) {
        page_->unload(slot_);
        page_->forget(this);
    }
    kind_ = Kind::None;
    checksUnderWay().remove(std::exchange(checking_, 0));
    held_ = {};
    info_ = {};
    failure_.clear();
    reportedFrame_ = reportedTotal_ = reportedEnds_ = 0;
    reportedAt_ = -1;
    carried_ = 0, reloadedFrom_ = -1;
    targetLoaded_ = drawn_ = standing_ = false;
    pending_.clear();
    given_.clear();
}

void RealMovie::setMovie(const QString& path)
{
    // Giving the control the movie it already shows changes nothing: it keeps playing where it is. One that failed
    // is tried again (the file may have been mended, or it failed for what the process went through).
    if (path == movie_ && failure_.isEmpty()) return;
    movie_ = path;
    unloadCurrent();
    startedAt_ = clock_.elapsedMicros();
    if (path.isEmpty() || !view_) return;
    // Only a regular file is shown: a FIFO or a device given as a movie would hold the program on its first read.
    QByteArray start;
    switch (readFileStart(path, 8, start)) {
    case FileStart::Read: break;
    case FileStart::NotAFile: return fail(QStringLiteral("it is missing or no regular file"));
    case FileStart::Empty: return fail(QStringLiteral("the file is empty"));
    case FileStart::Failed: return fail(QStringLiteral("it cannot be read"));
    }
    if (const QString why = earlierFailure(path); !why.isEmpty()) return fail(why);
    // A file named as a movie is played as one or not at all: shown as a picture, it would air in a movie's place.
    const bool namedMovie = path.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive);
    if (namedMovie && !looksLikeSwf(start)) return fail(QStringLiteral("it is not a movie"));
    if (looksLikeSwf(start)) {
        info_ = readSwfInfoFile(path);
        QString why;
        // A big movie takes a while to walk (an advertiser's may unpack to 64 MB): it is checked on another thread,
        // and the windows go on meanwhile. It shows its header's counts while it waits, and nothing more.
        if (info_.valid && info_.fileLength > kCheckedAsideFrom && !checkedBefore(path, info_, why)) {
            kind_ = info_.as3 ? Kind::Direct : Kind::Hosted;
            return checkAside(path);
        }
        if (why = checkSwfFile(path, info_); !why.isEmpty()) return fail(why);
        kind_ = info_.as3 ? Kind::Direct : Kind::Hosted;
        loadSwf(true);
    } else if (picture_->load(path)) {
        kind_ = Kind::Picture;
        picture_->setGeometry(view_->rect());
        picture_->setLoop(loop_);
        picture_->setPlaying(playing_);
        applyLook();
        picture_->show();
    } else {
        fail(QStringLiteral("it is neither a movie nor a picture that can be read"));
    }
}

void RealMovie::checkAside(const QString& path)
{
    static quint64 checks = 0;
    checking_ = ++checks;
    checksUnderWay().insert(checking_, this);
    QThreadPool::globalInstance()->start([id = checking_, path, info = info_]() mutable {
        const QString why = checkSwfFile(path, info);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [id, why, info] {
                if (RealMovie* m = checksUnderWay().value(id)) m->checkedAside(id, why, info);
            },
            Qt::QueuedConnection);
    });
}

void RealMovie::checkedAside(quint64 id, const QString& why, const SwfInfo& info)
{
    if (id != checking_) return;
    checksUnderWay().remove(std::exchange(checking_, 0));
    if (!why.isEmpty()) {
        kind_ = Kind::None;   // it never reached the page
        return fail(why);
    }
    info_.hasSound = info.hasSound;
    info_.scriptAddresses = info.scriptAddresses;
    loadSwf(true);
}

void RealMovie::fail(const QString& why)
{
    if (kind_ == Kind::Picture) picture_->hide();
    const bool inPage = (kind_ == Kind::Hosted || kind_ == Kind::Direct) && page_ && slot_;
    if (inPage) page_->unload(slot_);
    kind_ = Kind::None;
    failure_ = why;
    if (inPage) page_->forget(this, true);   // only what it did in the page fails a movie there
    if (page_) {
        page_->reviewPolling();
        page_->layoutSoon();
    }
    // The window looks at its movies as it repaints (a window whose movie failed leaves the screen): the failure
    // may come after the picture without the movie, so the window repaints once more now.
    if (view_) view_->update();
    nameOnce(movie_, why);
}

QString RealMovie::movieOfLoad(int load) const
{
    for (const auto& [number, movie] : loadedMovies_)
        if (number == load) return movie;
    return {};
}

void RealMovie::failedAfterItLeft(int load, const QString& why)
{
    const QString movie = movieOfLoad(load);
    if (movie.isEmpty()) return;
    if (movie == movie_) return failedInPage(loads_, why);   // it was given again meanwhile
    const QFileInfo file(movie);
    earlierFailures().insert(movie, {why, file.lastModified(), file.size()});
    nameOnce(movie, why);
}

void RealMovie::refusedInPage(int load, const QString& address)
{
    // The movie of that load: the one playing, or one the control played before (the page may tell late).
    const QString movie = load == loads_ ? movie_ : movieOfLoad(load);
    if (movie.isEmpty() || (kind_ != Kind::Hosted && kind_ != Kind::Direct)) return;
    // A movie may ask for something new every time it plays: what is kept of each is bounded.
    constexpr qsizetype kNamedPerMovie = 4, kMoviesKept = 4096;
    static QHash<QString, QStringList> named;
    if (named.size() > kMoviesKept) named.clear();
    QStringList& asked = named[movie];
    if (asked.contains(address) || asked.size() >= kNamedPerMovie) return;
    asked << address;
    std::fprintf(stderr, "movie %s asked for %s: refused\n", qPrintable(movie), qPrintable(address));
}

void RealMovie::failedInPage(int load, const QString& why)
{
    if (load != loads_ || (kind_ != Kind::Hosted && kind_ != Kind::Direct)) return;
    fail(why);
}

bool RealMovie::drawing() const
{
    if (checking_) return false;
    switch (kind_) {
    // An ActionScript 3 movie tells nothing of its frames: it counts as drawing once given.
    case Kind::Picture: return true;
    case Kind::Direct: return !page_ || !page_->reloadingHidden();
    // Given again (a new page, a new look), it was drawing: the page it leaves shows it until the new one does.
    case Kind::Hosted: return drawn_;
    case Kind::None: break;
    }
    return false;
}

quint64 RealMovie::renders() const
{
    return (kind_ == Kind::Hosted || kind_ == Kind::Direct) && page_ ? page_->renders() : 0;
}

bool RealMovie::loading() const
{
    // Still being checked, it is not in the page: whatever becomes of the page is none of its doing.
    if (!held_.isEmpty() || checking_) return false;
    if (kind_ == Kind::Hosted) return !reported();
    // The page cannot say when an ActionScript 3 movie plays: a few seconds after it was given, it does.
    return kind_ == Kind::Direct && clock_.elapsedMicros() - loadedAt_ < 5'000'000;
}

int RealMovie::endsReported() const
{
    const int total = totalFrames();
    if (total <= 0) return 0;
    // An end is the last frame reached: in f whole frames played from the first, (f + 1) / total of them.
    auto endsIn = [&](long long f) { return int(loop_ ? (f + 1) / total : std::min<long long>((f + 1) / total, 1)); };
    switch (kind_) {
    case Kind::Picture: return picture_->ends();
    case Kind::Direct: return endsIn(framesSince(startedAt_, rate()));
    case Kind::Hosted:
        if (page_) page_->framesWanted();
        return endsIn(played());
    case Kind::None: break;
    }
    return 0;
}

long long RealMovie::playedInPage() const
{
    const int total = totalFrames();
    if (total <= 0 || reportedAt_ < 0) return 0;
    // The host counts an end as the last frame comes up: standing on the last frame, the end just counted is this
    // one's, not one before it.
    long long f = (long long)reportedEnds_ * total + reportedFrame_;
    if (reportedEnds_ > 0 && reportedFrame_ == total - 1) f -= total;
    // Off screen the page does not run its movies: the count goes on as the movie would, from the last report.
    if (playing_ && !onScreen()) f += framesSince(reportedAt_, rate());
    return f;
}

long long RealMovie::played() const
{
    if (reportedAt_ >= 0) return carried_ + playedInPage();
    // Given again and not yet heard of in its new page: on the clock from where it stood (the page before plays it
    // on the screen until the new one shows it).
    if (reloadedFrom_ >= 0) return reloadedFrom_ + (playing_ && !standing_ ? framesSince(reloadedAt_, rate()) : 0);
    // Not heard of yet: off the screen it plays on the clock from the moment it was given.
    return playing_ && !onScreen() ? framesSince(startedAt_, rate()) : 0;
}

void RealMovie::loadSwf(bool fresh)
{
    if (checking_) return;   // it goes to the page, with all that was set meanwhile, once it has passed
    heldFresh_ = fresh;
    // Given again to a page (a new page, a new look): its count goes on from where it stands now.
    if (reportedAt_ >= 0 || reloadedFrom_ >= 0) {
        reloadedFrom_ = played();
        // On the screen the count stands between two reports: the movie went on since the last.
        if (reportedAt_ >= 0 && playing_ && onScreen()) reloadedFrom_ += framesSince(reportedAt_, rate());
        if (!loop_) reloadedFrom_ = std::min<long long>(reloadedFrom_, std::max(totalFrames() - 1, 0));
        reloadedAt_ = clock_.elapsedMicros();
    }
    targetLoaded_ = false;
    ended_ = false;
    reportedFrame_ = reportedTotal_ = reportedEnds_ = 0;
    reportedAt_ = -1;
    loadedAt_ = clock_.elapsedMicros();
    startWait_.reset();
    if (!page_ && MoviePage::ruffleFolder().isEmpty()) return fail(kNoPlayer);
    QJsonObject o;
    QString url = QUrl::fromLocalFile(QFileInfo(movie_).absoluteFilePath()).toString(QUrl::FullyEncoded);
    if (kind_ == Kind::Hosted)
        o[QStringLiteral("data")] = QString::fromLatin1(buildHostMovie(info_, url, loop_).toBase64());
    else o[QStringLiteral("url")] = url;
    o[QStringLiteral("transparent")] = mode_ == WindowMode::Transparent;
    o[QStringLiteral("scale")] = scaleName(scale_);
    o[QStringLiteral("loop")] = loop_;
    o[QStringLiteral("load")] = ++loads_;
    loadedMovies_.emplace_back(loads_, movie_);
    if (loadedMovies_.size() > 8) loadedMovies_.erase(loadedMovies_.begin());
    // The movie may read files in its own folder and below, nothing else.
    o[QStringLiteral("folder")] =
        QUrl::fromLocalFile(QFileInfo(movie_).absolutePath() + QLatin1Char('/')).toString(QUrl::FullyEncoded);
    // Web Audio only for a movie that has sound: every audio output costs, and the engine allows a page few.
    o[QStringLiteral("sound")] = info_.hasSound;
    if (background_.isValid()) o[QStringLiteral("background")] = background_.name();
    held_ = o;
    if (view_ && view_->isVisible()) giveHeld();
}

void RealMovie::giveHeld()
{
    if (held_.isEmpty() || (kind_ != Kind::Hosted && kind_ != Kind::Direct)) return;
    // The window's page, and the player process it may start, is made when a movie of the control first shows: a
    // dialog loaded hidden at start-up, and given its ad's movies there, costs no process until it is opened.
    if (!page_) {
        page_ = MoviePage::forWidget(view_, trust_);
        if (!page_) {
            held_ = {};
            return fail(kNoPlayer);
        }
        slot_ = page_->attach(this);
    }
    // No longer held while the page takes it: the page looks at what the movie needs as it does.
    const QJsonObject movie = std::exchange(held_, {});
    if (!page_->load(slot_, movie, heldFresh_)) {
        held_ = movie;
        return;
    }
    if (!playing_) page_->control(slot_, QStringLiteral("stop"));
    // Its wait to start and its time on the clock count from now.
    loadedAt_ = clock_.elapsedMicros();
    startWait_.reset();
}

void RealMovie::applyLook()
{
    bool opaque = mode_ != WindowMode::Transparent;
    QColor bg = background_.isValid() ? background_ : QColor(Qt::white);
    picture_->setOpaque(opaque, bg);
    picture_->setScaleMode(scale_);
}

bool RealMovie::onScreen() const
{
    return view_ && view_->isVisible() && view_->window()->windowState() != Qt::WindowMinimized;
}

int RealMovie::totalFrames() const
{
    switch (kind_) {
    case Kind::Picture: return picture_->frameCount();
    case Kind::Direct: return info_.frameCount;
    // Until the movie reports its own count (it loads in the page a moment later), the header's count stands,
    // so that a rotation reading the counters right after giving a movie does not take it for ended.
    case Kind::Hosted: return reportedTotal_ > 0 ? reportedTotal_ : (info_.valid ? info_.frameCount : 0);
    case Kind::None: break;
    }
    return 0;
}

qint64 RealMovie::fileLengthMicros() const
{
    // What the file says, read by the program: the player's counters are the movie's own to set.
    if ((kind_ != Kind::Hosted && kind_ != Kind::Direct) || info_.frameRate <= 0 || info_.frameCount <= 0) return 0;
    return qint64(std::ceil(double(info_.frameCount) / info_.frameRate * 1e6));
}

int RealMovie::currentFrame() const
{
    int total = totalFrames();
    if (total <= 0) return 0;
    switch (kind_) {
    case Kind::Picture: return picture_->currentFrame();
    case Kind::Direct: {
        // The page cannot tell where an ActionScript 3 movie is: count from the time it has played.
        long long f = framesSince(startedAt_, rate());
        return int(loop_ ? f % total : std::min<long long>(f, total - 1));
    }
    case Kind::Hosted: {
        if (page_) page_->framesWanted();
        const long long f = played();
        return int(loop_ ? f % total : std::min<long long>(f, total - 1));
    }
    case Kind::None: break;
    }
    return 0;
}

void RealMovie::framesReported(const QString& text)
{
    if (kind_ != Kind::Hosted) return;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2) return;
    bool ok1 = false, ok2 = false, ok3 = false;
    int cur = parts[0].toInt(&ok1), total = parts[1].toInt(&ok2);
    if (!ok1 || !ok2 || total <= 0) return;
    // Counters fetched for the movie this control showed before are not this movie's.
    if (parts.size() > 3 && parts[3].toInt() != loads_) return;
    const int ends = parts.size() > 2 ? parts[2].toInt(&ok3) : 0;
    // Where the count stood on the clock, for the first report of a page the movie was given to again.
    const long long before = reportedAt_ < 0 && reloadedFrom_ >= 0 ? played() : -1;
    if (ok3) reportedEnds_ = std::max(reportedEnds_, ends);
    if (onScreen() || reportedAt_ < 0) {
        reportedFrame_ = std::clamp(cur - 1, 0, total - 1);
        reportedAt_ = clock_.elapsedMicros();
    }
    reportedTotal_ = total;
    if (before >= 0) {
        carried_ = before - playedInPage();
        reloadedFrom_ = -1;
    }
    standing_ = false;
    if (!targetLoaded_) {
        targetLoaded_ = true;
        // The movie's first picture is up: a window that kept off the screen while it loaded looks again.
        if (!std::exchange(drawn_, true) && view_) view_->update();
        if (page_) page_->played(this);
        flushVariables();
        // The loop may have changed while the movie loaded (the host was built with the one it had then).
        if (page_) page_->setVariable(slot_, QStringLiteral("stOnce"), QString::number(loop_ ? 0 : 1));
    }
    if (!loop_ && playing_ && cur >= total && page_) {
        page_->control(slot_, QStringLiteral("stop"));
        ended_ = true;
    }
}

void RealMovie::flushVariables()
{
    if (!page_) return;
    for (const auto& [name, value] : pending_) page_->setVariable(slot_, hostVariablePath(name), value);
    pending_.clear();
}

void RealMovie::setVariable(const QString& name, const QString& value)
{
    if (kind_ != Kind::Hosted) return;
    given_.emplace_back(name, value);
    if (given_.size() > 64) given_.erase(given_.begin());
    // Set before the movie is there (or before its window showed and made the page): given once it reports.
    if (!targetLoaded_ || !page_) {
        pending_.emplace_back(name, value);
        return;
    }
    page_->setVariable(slot_, hostVariablePath(name), value);
}

QString RealMovie::getVariable(const QString& name) const
{
    if (kind_ != Kind::Hosted || !page_ || !targetLoaded_) {
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
            if (it->first == name) return it->second;
        return {};
    }
    return page_->getVariable(slot_, hostVariablePath(name));
}

void RealMovie::setWindowMode(WindowMode mode)
{
    if (mode == mode_) return;
    mode_ = mode;
    applyLook();
    if (kind_ == Kind::Hosted || kind_ == Kind::Direct) loadSwf();
}

void RealMovie::setScaleMode(ScaleMode mode)
{
    if (mode == scale_) return;
    scale_ = mode;
    applyLook();
    if (kind_ == Kind::Hosted || kind_ == Kind::Direct) loadSwf();
}

void RealMovie::setTrust(Trust trust)
{
    if (trust == trust_) return;
    trust_ = trust;
    // The movie moves to the page of its trust.
    if (page_ && slot_) page_->detach(slot_);
    page_ = nullptr;
    slot_ = 0;
    if (kind_ == Kind::Hosted || kind_ == Kind::Direct) loadSwf();
}

void RealMovie::setBackgroundColor(const QColor& colour)
{
    background_ = colour;
    applyLook();
}

void RealMovie::setLoop(bool on)
{
    if (on != loop_ && kind_ == Kind::Hosted && page_ && slot_)
        page_->setVariable(slot_, QStringLiteral("stOnce"), on ? QStringLiteral("0") : QStringLiteral("1"));
    loop_ = on;
    picture_->setLoop(on);
    if (page_) page_->reviewPolling();
}

void RealMovie::play()
{
    playing_ = true;
    ended_ = false;
    picture_->setPlaying(true);
    if (page_ && slot_ && kind_ != Kind::None && kind_ != Kind::Picture) page_->control(slot_, QStringLiteral("play"));
    if (page_) page_->reviewPolling();
}

void RealMovie::stop()
{
    playing_ = false;
    picture_->setPlaying(false);
    if (page_ && slot_ && kind_ != Kind::None && kind_ != Kind::Picture) page_->control(slot_, QStringLiteral("stop"));
    if (page_) page_->reviewPolling();
}

} // namespace station
