/*
 * Starts the timer when the media ends. Its tick switches the timer off and, unless wanted returns
 * false, asks for the next item.
 */
#include "end_of_item.h"
#include "platform/media_player.h"

namespace station {

EndOfItem::EndOfItem(Timer& timer, std::function<bool()> wanted, std::function<void()> next)
    : timer_(timer), wanted_(std::move(wanted)), next_(std::move(next))
{
}

void EndOfItem::mediaChanged(int playState)
{
    if (playState == psMediaEnded) timer_.setEnabled(true);
}

void EndOfItem::tick()
{
    // The timer is switched off before next runs, so each end advances once.
    timer_.setEnabled(false);
    if (wanted_ && !wanted_()) return;
    if (next_) next_();
}

} // namespace station
