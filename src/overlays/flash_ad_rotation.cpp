#include "flash_ad_rotation.h"
#include <QDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace station {

void AdFileList::SetPath(const QString& path)
{
    QString p = QDir::fromNativeSeparators(path);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    path_ = p;
    index_ = -1;
    list();
}

void AdFileList::Refresh()
{
    const QString keep = FileName();
    list();
    index_ = keep.isEmpty() ? -1 : int(names_.indexOf(keep));
}

void AdFileList::list()
{
    names_.clear();
    if (!path_.isEmpty()) {
        QDir dir(path_);
        // Regular files (links to them too) whose name ends in ".swf" in any letter case; hidden files are left out.
        for (const QString& n : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort))
            if (n.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive)) names_ << n;
        std::sort(names_.begin(), names_.end(), [](const QString& a, const QString& b) {
            const int c = QString::compare(a, b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
    }
    if (index_ >= ListCount()) index_ = -1;
    if (Listed) Listed();
}

bool AdFileList::SetListIndex(int i)
{
    if (i < 0 || i >= ListCount()) return false;
    index_ = i;
    if (Click) Click();
    return true;
}

namespace {
constexpr qint64 kLongAgo = std::numeric_limits<qint64>::min() / 2;
}

AdRotation::AdRotation(Context ctx) : ctx_(std::move(ctx)), givenAt_(kLongAgo)
{
    timer_ = ctx_.clock.makeTimer(1, [this] { TimerFlash_Timer(); });
    File.Click = [this] { File_Click(); };
    // A list read again gives every ad another chance, the one on air too: it is judged again once handed over anew.
    File.Listed = [this] {
        unplayable_.clear();
        onAirName_.clear();
    };
}

AdRotation::~AdRotation()
{
    File.Click = nullptr;
    File.Listed = nullptr;
}

void AdRotation::setRunning(bool on)
{
    if (on && !timer_->isEnabled()) {
        unplayable_.clear();
        onAirName_.clear();
        givenAt_ = kLongAgo, drawnAt_ = -1;   // the first step may move on at once (the window may have been loaded afresh)
    }
    timer_->setEnabled(on);
}

bool AdRotation::running() const { return timer_->isEnabled(); }

void AdRotation::File_Click()
{
    m_Path = File.Path() + QLatin1Char('/') + File.FileName();
    onAirFolder_ = File.Path();
    onAirName_ = File.FileName();
    givenAt_ = ctx_.clock.elapsedMicros();
    drawnAt_ = -1;
    shownFor_ = 0, shownSince_ = -1;
    ++loads_;
    if (ctx_.show) ctx_.show(m_Path);
    // Only what the movie reports from here on counts for the new ad (the same movie given again plays on).
    ended_ = false;
    MovieControl* m = ctx_.watched ? ctx_.watched() : nullptr;
    judge(m);
    noteDrawn(m);
}

void AdRotation::takeOff()
{
    onAirName_.clear();
    givenAt_ = kLongAgo, drawnAt_ = -1;
    if (ctx_.clear) ctx_.clear();
}

void AdRotation::noteDrawn(MovieControl* m)
{
    if (drawnAt_ < 0 && m && !m_Path.isEmpty() && m->movie() == m_Path && m->drawing())
        drawnAt_ = ctx_.clock.elapsedMicros();
}

qint64 AdRotation::onAirMicros() const { return ctx_.clock.elapsedMicros() - (drawnAt_ >= 0 ? drawnAt_ : givenAt_); }

void AdRotation::judge(MovieControl* m)
{
    judge_ = m;
    judgeMovie_ = m ? m->movie() : QString();
    endsBefore_ = m ? m->endsReported() : 0;
    lastFrame_ = -1;
    advanced_ = false;
}

void AdRotation::judgeAfresh()
{
    judge_ = nullptr, judgeMovie_.clear();
    // Started again, the ad's time on air begins again at its first frame.
    givenAt_ = ctx_.clock.elapsedMicros(), drawnAt_ = -1;
    shownFor_ = 0, shownSince_ = -1;
}

int AdRotation::nextIndex() const
{
    // The entry after the current one, or the first after the last (or with no current entry): the first of those,
    // in that order round the list, that is not known to be unplayable. -1 when there is none.
    const int n = File.ListCount();
    const int i = File.ListIndex();
    for (int k = 1; k <= n; ++k) {
        const int at = (i + k) % n;
        if (!unplayable_.contains(File.List(at))) return at;
    }
    return -1;
}

void AdRotation::TimerFlash_Timer()
{
    if (inStep_) return;
    inStep_ = true;
    struct Leave {
        bool& f;
        ~Leave() { f = false; }
    } leave{inStep_};
    advance();
    if (ctx_.afterStep) ctx_.afterStep();
}

void AdRotation::advance()
{
    MovieControl* m = ctx_.watched ? ctx_.watched() : nullptr;
    const int cur = m ? m->currentFrame() : 0;
    const int total = m ? m->totalFrames() : 0;
    if (ctx_.frames) {
        QString caption = QString::number(cur) + QStringLiteral(" Of ") + QString::number(total);
        if (caption != lastCaption_) {
            lastCaption_ = caption;
            ctx_.frames(caption);
        }
    }
    if (m != judge_ || (m && (m->movie() != judgeMovie_ || m->endsReported() < endsBefore_))) judge(m);

    noteDrawn(m);
    // The time the ad has been on the screen: while its movie's process is gone, it is not.
    const qint64 now = ctx_.clock.elapsedMicros();
    if (m && !m_Path.isEmpty() && m->movie() == m_Path && m->drawing() && shownSince_ >= 0)
        shownFor_ += now - shownSince_;
    shownSince_ = now;

    // A movie that cannot play shows nothing: there is nothing to wait for, not even the second.
    const bool handedOver = m && !m_Path.isEmpty() && m->movie() == m_Path;
    if (const QString why = handedOver ? m->failure() : QString(); !why.isEmpty()) {
        passOver(why);
    } else {
        // Not on the screen yet: its time has not begun, and its counters say nothing of an end. Only one that shows
        // no frames at all a second after the hand-over is given up on (below).
        if (handedOver && drawnAt_ < 0 && total > 0) return;
        if (handedOver && !ended_ && drawnAt_ >= 0) {
            const qint64 longest = longestOnAirMicros(m->fileLengthMicros());
            if (shownFor_ >= longest) {
                ended_ = true;
                if (!overstayed_.contains(m_Path)) {
                    overstayed_.insert(m_Path);
                    std::fprintf(stderr, "station: the ad %s stayed on the screen past its length (%.1f s); the "
                                         "rotation moves on\n",
                                 m_Path.toLocal8Bit().constData(), double(longest) / 1e6);
                    std::fflush(stderr);
                }
            }
        }
        if (!adEnded(m, cur, total)) return;
        if (onAirMicros() < kMinOnAirMicros) return;
        // The ad handed over last shows no frames a second later: it cannot be played.
        if (handedOver && total <= 0) passOver(QStringLiteral("it shows no frames"));
    }
    const int next = nextIndex();
    if (next >= 0) File.SetListIndex(next);
}

bool AdRotation::adEnded(MovieControl* m, int cur, int total)
{
    // Counters of another length are another movie's (the one before may still report once after a hand-over):
    // the frames seen so far say nothing of this one.
    if (total != lastTotal_) lastFrame_ = -1, advanced_ = false, lastTotal_ = total;
    if (!ended_) {
        const double rate = m ? m->frameRate() : 0;
        // Backwards counts once the counter was seen moving forward, so one stale reading is no wrap.
        bool end = (m && m->endsReported() > endsBefore_) || (advanced_ && cur < lastFrame_);
        if (!end && cur >= total - kEndFrames)
            end = rate <= 0 || total <= 0 ||
                  double(onAirMicros()) >= std::ceil(total / rate * 1e6);
        ended_ = end;
    }
    if (lastFrame_ >= 0 && cur > lastFrame_) advanced_ = true;
    lastFrame_ = cur;
    return ended_;
}

qint64 AdRotation::longestOnAirMicros(qint64 fileLengthMicros)
{
    if (fileLengthMicros <= 0) return kNoLengthMicros;
    return fileLengthMicros + fileLengthMicros / 4 + 2000000;
}

void AdRotation::passOver(const QString& why)
{
    // Only an ad of the list as it stands is passed over: the list may have been read again or changed since.
    if (onAirFolder_ != File.Path() || onAirName_.isEmpty()) return;
    unplayable_.insert(onAirName_);
    if (named_.contains(m_Path)) return;
    named_.insert(m_Path);
    std::fprintf(stderr, "station: the ad %s cannot be played (%s); the rotation passes over it\n",
                 m_Path.toLocal8Bit().constData(), why.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace station
