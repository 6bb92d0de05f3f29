#include "left_side_ad_rotation.h"

namespace station {

LeftSideAdRotation::LeftSideAdRotation(Context ctx)
    : AdRotation(AdRotation::Context{
          ctx.clock,
          ctx.preview,
          [this](const QString& path) {
              if (MovieControl* p = side_.preview ? side_.preview() : nullptr) p->setMovie(path);
              toPanel(path);
          },
          ctx.frames,
          [this] {
              if (!side_.switchedOn || !side_.switchedOn()) return;
              MovieControl* p = side_.preview ? side_.preview() : nullptr;
              if (p) toPanel(p->movie());
          }}),
      side_(std::move(ctx))
{
}

// The panel is given a movie only when it shows another: the same movie given again would at best change nothing
// and at worst start it over in mid-play.
void LeftSideAdRotation::toPanel(const QString& path)
{
    MovieControl* panel = side_.sidePanel ? side_.sidePanel() : nullptr;
    if (panel && panel->movie() != path) panel->setMovie(path);
}

} // namespace station
