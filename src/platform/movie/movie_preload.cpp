/*
 * Keeps two RealMovie controls in one box widget: shown_ plays on air, and next_ is made lazily on
 * the first preload to ready the following movie in standby. Giving the readied path swaps the
 * two, and a timer then lets the departed movie go after kLetGoMs. Any preload asked for during
 * that time is stored in wanted_ and carried out by letGo. Looks and play settings are kept in
 * fields, so that a next_ made later starts with the same ones.
 */
#include "movie_preload.h"
#include "movie_real.h"
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace station {

PreloadingMovie::PreloadingMovie(QWidget* parent)
{
    // The box is the only widget the window sees; the views of both controls are its children.
    auto* box = new QWidget(parent);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent) box->show();   // shown with its window, as a control placed on a form is
    box_ = box;
    shown_ = std::make_unique<RealMovie>(box);
    // Needed so that both child views follow the box's size (see eventFilter).
    box->installEventFilter(this);
}

PreloadingMovie::~PreloadingMovie()
{
    // The controls go first, so that each leaves its page and deletes its own view while the box
    // still exists.
    next_.reset();
    shown_.reset();
    delete box_.data();
}

QWidget* PreloadingMovie::view() { return box_; }

bool PreloadingMovie::eventFilter(QObject* watched, QEvent* e)
{
    // Both controls fill the place the window gives.
    if (watched == box_ && e->type() == QEvent::Resize) {
        for (RealMovie* m : {shown_.get(), next_.get()})
            if (m && m->view()) m->view()->setGeometry(box_->rect());
    }
    return QObject::eventFilter(watched, e);
}

void PreloadingMovie::makeNext()
{
    next_ = std::make_unique<RealMovie>(box_);
    if (QWidget* v = next_->view()) {
        v->hide();
        v->setGeometry(box_ ? box_->rect() : QRect());
    }
    next_->setTrust(trust_);
    next_->setWindowMode(mode_);
    next_->setScaleMode(scale_);
    // An invalid colour means none was set, and the control keeps its default.
    if (background_.isValid()) next_->setBackgroundColor(background_);
    next_->setLoop(loop_);
}

void PreloadingMovie::setMovie(const QString& path)
{
    // Example: shown A and readied B; setMovie("B") swaps them, while setMovie("C") loads C in the
    // shown control and leaves B readied.
    if (!lettingGo_ && next_ && !path.isEmpty() && path != shown_->movie() && next_->movie() == path &&
        next_->failure().isEmpty()) {
        swapIn();
        return;
    }
    shown_->setMovie(path);
    // Nothing on air any more: nothing is readied to follow it either.
    if (path.isEmpty()) preload({});
}

void PreloadingMovie::swapIn()
{
    std::swap(shown_, next_);
    RealMovie& now = *shown_;
    RealMovie& before = *next_;
    // The place of the movie that comes on goes above the other's; both change in the page's next placement.
    if (QWidget* v = now.view()) {
        v->raise();
        v->show();
    }
    now.start();
    // The movie that comes on follows the play state that was last set on this control.
    if (!playing_) now.stop();
    if (QWidget* v = before.view()) v->hide();
    lettingGo_ = true;
    // A preload asked for before the swap is dropped; only one asked for after it counts.
    wanted_.clear();
    QTimer::singleShot(kLetGoMs, this, [this] { letGo(); });
}

void PreloadingMovie::letGo()
{
    // Only a pending let-go is carried out.
    if (!lettingGo_) return;
    lettingGo_ = false;
    if (next_) next_->setMovie(QString());
    // The movie asked for during the let-go is readied now in the control that was just emptied.
    preload(std::exchange(wanted_, QString()));
}

void PreloadingMovie::preload(const QString& path)
{
    // next_ still holds the departed movie, so the latest request is only remembered, replacing an
    // earlier one.
    if (lettingGo_) {
        wanted_ = path;
        return;
    }
    // Nothing to ready: the other control is emptied unless it already holds nothing.
    if (path.isEmpty() || path == shown_->movie()) {
        if (next_ && !next_->movie().isEmpty()) next_->setMovie(QString());
        return;
    }
    if (!next_) makeNext();
    // A movie readied that failed stays failed: whoever readies it hears why, and readies another.
    if (next_->movie() == path) return;
    // Standby is set before the movie is given, so that it loads hidden and held.
    next_->setStandby(true);
    next_->setMovie(path);
}

QString PreloadingMovie::preloaded() const
{
    // During a let-go, the caller sees its own request rather than the departing movie.
    if (lettingGo_) return wanted_;
    return next_ ? next_->movie() : QString();
}

bool PreloadingMovie::preloadReady() const
{
    // Ready means that the readied movie has no failure and already draws.
    return !lettingGo_ && next_ && !next_->movie().isEmpty() && next_->failure().isEmpty() && next_->drawing();
}

QString PreloadingMovie::preloadFailure() const { return !lettingGo_ && next_ ? next_->failure() : QString(); }

QString PreloadingMovie::movie() const { return shown_->movie(); }
int PreloadingMovie::currentFrame() const { return shown_->currentFrame(); }
int PreloadingMovie::totalFrames() const { return shown_->totalFrames(); }
double PreloadingMovie::frameRate() const { return shown_->frameRate(); }
qint64 PreloadingMovie::fileLengthMicros() const { return shown_->fileLengthMicros(); }
void PreloadingMovie::setVariable(const QString& name, const QString& value) { shown_->setVariable(name, value); }
QString PreloadingMovie::getVariable(const QString& name) const { return shown_->getVariable(name); }
int PreloadingMovie::endsReported() const { return shown_->endsReported(); }
QString PreloadingMovie::failure() const { return shown_->failure(); }
bool PreloadingMovie::drawing() const { return shown_->drawing(); }
quint64 PreloadingMovie::renders() const { return shown_->renders(); }

void PreloadingMovie::toBoth(const std::function<void(RealMovie&)>& set)
{
    set(*shown_);
    // next_ does not exist before the first preload; its settings then come from makeNext.
    if (next_) set(*next_);
}

void PreloadingMovie::setWindowMode(WindowMode mode)
{
    mode_ = mode;
    toBoth([mode](RealMovie& m) { m.setWindowMode(mode); });
}

void PreloadingMovie::setScaleMode(ScaleMode mode)
{
    scale_ = mode;
    toBoth([mode](RealMovie& m) { m.setScaleMode(mode); });
}

void PreloadingMovie::setBackgroundColor(const QColor& colour)
{
    background_ = colour;
    toBoth([&colour](RealMovie& m) { m.setBackgroundColor(colour); });
}

void PreloadingMovie::setLoop(bool on)
{
    loop_ = on;
    toBoth([on](RealMovie& m) { m.setLoop(on); });
}

void PreloadingMovie::play()
{
    playing_ = true;
    // Only the shown control plays; a readied one takes the play state when it is swapped in.
    shown_->play();
}

void PreloadingMovie::stop()
{
    playing_ = false;
    shown_->stop();
}

void PreloadingMovie::setTrust(Trust trust)
{
    trust_ = trust;
    shown_->setTrust(trust);
    if (next_) next_->setTrust(trust);
}

} // namespace station
