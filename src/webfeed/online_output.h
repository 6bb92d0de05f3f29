#pragma once
// The one online broadcast of the station, kept with the output window whose layer it drives: it is made with the
// window's first use and goes when the window is unloaded.
#include "webfeed/online_broadcast.h"

namespace station {

// The output window's broadcast; loads the output window (without showing it) when it is not loaded.
OnlineBroadcast& onlineBroadcast();
// The broadcast when the output window is loaded; nullptr otherwise (then nothing can be on the air).
OnlineBroadcast* onlineBroadcastIfLoaded();

} // namespace station
