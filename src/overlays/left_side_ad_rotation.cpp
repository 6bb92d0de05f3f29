#include "left_side_ad_rotation.h"
#include "platform/movie/swf_header.h"
#include <cmath>

namespace station {

void HeaderClockMovie::setMovie(const QString& path)
{
    path_ = path;
    givenAt_ = clock_.elapsedMicros();
    const SwfInfo info = path.isEmpty() ? SwfInfo{} : readSwfInfoFile(path);
    total_ = info.valid ? info.frameCount : 0;
    // A rate of 0 in the header: the player runs the movie at 12 frames a second, as the movie control counts it.
    rate_ = info.valid ? (info.frameRate > 0 ? info.frameRate : 12) : 0;
}

long long HeaderClockMovie::played() const
{
    if (total_ <= 0) return 0;
    return (long long)std::floor(double(clock_.elapsedMicros() - givenAt_) * rate_ / 1e6);
}

int HeaderClockMovie::currentFrame() const { return total_ > 0 ? int(played() % total_) : 0; }
int HeaderClockMovie::endsReported() const { return total_ > 0 ? int(played() / total_) : 0; }

LeftSideAdRotation::LeftSideAdRotation(Context ctx)
    : AdRotation(AdRotation::Context{
          ctx.clock,
          [this] { return judgedBy(); },
          [this](const QString& path) {
              clocked_.setMovie(path);
              toPanel(side_.sidePanel ? side_.sidePanel() : nullptr, path);
              showInPreview();
          },
          ctx.frames,
          [this] { showInPreview(); }}),
      side_(std::move(ctx)),
      clocked_(side_.clock)
{
}

MovieControl* LeftSideAdRotation::judgedBy()
{
    MovieControl* panel = side_.sidePanel ? side_.sidePanel() : nullptr;
    if (!panel || !side_.switchedOn || !side_.switchedOn()) return &clocked_;
    // While the side ad is on the panel always shows the ad on air; one that was given something else in the
    // meantime starts the ad again, and is judged from there.
    if (panel->movie() != m_Path) {
        toPanel(panel, m_Path);
        judgeAfresh();
    }
    return panel;
}

void LeftSideAdRotation::showInPreview()
{
    MovieControl* p = side_.preview ? side_.preview() : nullptr;
    if (!p) return;
    const QString wanted = side_.previewSeen && side_.previewSeen() ? m_Path : QString();
    if (p->movie() != wanted) p->setMovie(wanted);
}

// The panel is given a movie only when it shows another: the same movie given again would at best change nothing
// and at worst start it over in mid-play.
void LeftSideAdRotation::toPanel(MovieControl* panel, const QString& path)
{
    if (!panel || panel->movie() == path) return;
    if (side_.givePanel) side_.givePanel(path);
    else panel->setMovie(path);
}

} // namespace station
