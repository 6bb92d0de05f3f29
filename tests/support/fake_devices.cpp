/*
 * Implements the fakes. setUrlAt decides at once whether an item plays or ends unplayable. The
 * movie and browser record calls. The dialogs answer from scripted queues and log each request.
 * The desktop and monitors keep state for tests to inspect. Player state changes go through
 * setState, which calls onPlayStateChange only when the state really changes; the media-change and
 * picture callbacks come after the state is set.
 */
#include "fake_devices.h"
#include "platform/media_item.h"

namespace station::testing {

FakeMediaPlayer::FakeMediaPlayer(QWidget* parent) : view_(new QWidget(parent)) {}
// The view is parented to the given widget; if that parent deleted it first, the QPointer is null
// and deleting null does nothing.
FakeMediaPlayer::~FakeMediaPlayer() { delete view_.data(); }

void FakeMediaPlayer::setState(int s)
{
    if (s == state_) return;
    state_ = s;
    if (onPlayStateChange) onPlayStateChange(s);
}

void FakeMediaPlayer::setUrlAt(const QString& path, double startSeconds)
{
    url_ = path;
    urls << path;
    startedAt = startSeconds;
    position_ = startSeconds;
    // Unknown paths last 60 seconds unless setDurationOf gave one; an empty path lasts 0.
    duration_ = durations_.value(path, path.isEmpty() ? 0 : 60);
    pictureReady_ = false;
    // Files are judged only when judgeFiles is on and a path is given; a non-empty reason makes
    // the item unplayable.
    const QString why = judgeFiles_ && !path.isEmpty() ? whyUnplayable(path) : QString();
    if (path.isEmpty()) {
        status_.clear();
        setState(psUndefined);
    } else if (!failNext_.isEmpty() || !why.isEmpty()) {
        status_ = failNext_.isEmpty() ? QStringLiteral("Cannot play this item: ") + why : failNext_;
        failNext_.clear();
        duration_ = position_ = 0;
        setState(psMediaEnded);
    } else {
        status_ = QStringLiteral("Playing");
        setState(psPlaying);
    }
    // The media change is reported after state and status are final, and the first picture comes
    // after it, so listeners see them in that order.
    if (onMediaChange) onMediaChange();
    if (state_ == psPlaying && !holdPictures_) pictureArrives();
}

void FakeMediaPlayer::pictureArrives()
{
    // At most one picture per item; setUrlAt and stop clear the flag.
    if (pictureReady_ || url_.isEmpty()) return;
    pictureReady_ = true;
    if (onPictureReady) onPictureReady();
}

void FakeMediaPlayer::play()
{
    ++plays;
    // Counted even with no item, but with no item the state stays as it is.
    if (url_.isEmpty()) return;
    status_ = QStringLiteral("Playing");
    setState(psPlaying);
}

void FakeMediaPlayer::pause()
{
    ++pauses;
    // Only a playing item pauses; in any other state the call is counted and nothing else changes.
    if (state_ == psPlaying) {
        status_ = QStringLiteral("Paused");
        setState(psPaused);
    }
}

void FakeMediaPlayer::stop()
{
    ++stops;
    position_ = 0;
    pictureReady_ = false;
    status_ = QStringLiteral("Stopped");
    setState(psStopped);
}

void FakeMediaPlayer::setCurrentPosition(double s)
{
    const double old = position_;
    position_ = s;
    // Listeners get the old and new positions; setPositionQuietly skips this.
    if (onPositionChange) onPositionChange(old, s);
}

void FakeMediaPlayer::finish()
{
    // Ends at the full duration and reports a media change, as an item that plays out does.
    position_ = duration_;
    status_ = QStringLiteral("Finished");
    setState(psMediaEnded);
    if (onMediaChange) onMediaChange();
}

FakeMovie::FakeMovie(QWidget* parent) : view_(new QWidget(parent)) {}
FakeMovie::~FakeMovie() { delete view_.data(); }

void FakeMovie::setMovie(const QString& path)
{
    movie_ = path;
    movies << path;
    frame_ = 0;
    ends_ = 0;
    failure_.clear();
    // A new movie plays unless its path is empty; frame, end count and failure start over.
    playing_ = !path.isEmpty();
}

FakeBrowser::FakeBrowser(QWidget* parent) : view_(new QWidget(parent)) {}
FakeBrowser::~FakeBrowser() { delete view_.data(); }

static MsgAnswer firstButton(MsgButtons b)
{
    switch (b) {
    case MsgButtons::OK: case MsgButtons::OKCancel: return MsgAnswer::OK;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    case MsgButtons::YesNoCancel: case MsgButtons::YesNo: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    }
    // Reached only for a value outside the listed cases.
    return MsgAnswer::OK;
}

MsgAnswer FakeDialogs::msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    asked.push_back({QStringLiteral("msg"), text, title, buttons, icon});
    // whileOpen runs before the scripted answer is taken, so it may push to answers and decide
    // this very box.
    if (whileOpen) whileOpen();
    if (answers.empty()) return firstButton(buttons);
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

static QString nextText(std::deque<QString>& texts)
{
    // An empty queue means the dialog was cancelled, giving an empty string.
    if (texts.empty()) return {};
    QString s = texts.front();
    texts.pop_front();
    return s;
}

QString FakeDialogs::inputBox(const QString& prompt, const QString& title, const QString&)
{
    asked.push_back({QStringLiteral("input"), prompt, title});
    return nextText(texts);
}

QString FakeDialogs::fileOpen(const QString& title, const QString& filter, const QString&)
{
    // File dialogs record their filter as the text; folder dialogs record the start folder.
    asked.push_back({QStringLiteral("file"), filter, title});
    return nextText(texts);
}

QString FakeDialogs::browseForFolder(QWidget*, const QString& title, const QString& start)
{
    asked.push_back({QStringLiteral("folder"), start, title});
    return nextText(texts);
}

QStringList FakeDialogs::messages() const
{
    QStringList out;
    for (const auto& a : asked)
        if (a.kind == QLatin1String("msg")) out << a.text;
    return out;
}

QStringList FakeDialogs::noticeTexts() const
{
    QStringList out;
    for (const auto& n : noticed) out << n.text;
    return out;
}

bool FakeDesktop::registerHotKey(int id, Qt::KeyboardModifiers m, int key)
{
    // Ids held by others fail and are not recorded; registering an id again overwrites its keys.
    if (heldByOthers.contains(id)) return false;
    hotKeys[id] = {m, key};
    return true;
}

bool FakeDesktop::startProcess(const QString& program, const QStringList& args)
{
    // Every start is recorded, program first, whether or not startSucceeds.
    started << (QStringList{program} + args);
    return startSucceeds;
}

FakeMonitors::FakeMonitors() { addMonitor(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)); }

void FakeMonitors::addMonitor(const QRect& r, const QRect& work)
{
    MonitorInfo m;
    // Handles count from 1 and device names share that number; the first monitor added is the
    // primary one.
    m.handle = quintptr(monitors.size() + 1);
    m.deviceName = QStringLiteral("\\\\.\\DISPLAY%1").arg(monitors.size() + 1);
    m.monitor = r;
    // A null work area means the whole monitor rectangle.
    m.work = work.isNull() ? r : work;
    m.primary = monitors.isEmpty();
    monitors << m;
}

} // namespace station::testing
