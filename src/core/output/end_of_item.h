#pragma once
// What follows the end of an item on the output window: the ended item stays on screen for 500 ms (the window's
// one-shot timer), then the next item is asked for, when the owner says so. An item that cannot be played reports its
// end like any other, so this rule also moves past broken and missing files.
#include "platform/clock.h"
#include <functional>

namespace station {

class EndOfItem {
public:
    // timer: the window's 500 ms one-shot; wanted: whether an ended item leads to the next (empty: always);
    // next: asks for the next item.
    EndOfItem(Timer& timer, std::function<bool()> wanted, std::function<void()> next);

    // The player reported a change; play state 8 (ended) starts the one-shot.
    void mediaChanged(int playState);
    // The one-shot ticked: it is switched off before the next item is asked for, so that an item which ends at
    // once starts it again.
    void tick();

private:
    Timer& timer_;
    std::function<bool()> wanted_;
    std::function<void()> next_;
};

} // namespace station
