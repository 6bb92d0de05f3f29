#pragma once
// Calls the output window makes into windows that sit above it (the playlist manager, the ad engines). Those
// windows fill the hooks when they load; an empty hook does nothing (and reads as "off" / 0).
#include <functional>

namespace station::outputhooks {

struct Hooks {
    // Playlist manager
    std::function<void()> playNext;               // frmPlaylist.PlayNext
    std::function<bool()> oneAfterAnother;        // frmPlaylist.chkOneAfterAnother has the value 1
    std::function<void()> startPositionTimer;     // frmPlaylist.Timer4 switched on
    std::function<void(int)> setSliderMax;        // frmPlaylist.SldPlayer maximum, whole seconds
    // Ad engines
    std::function<void()> crawlerNextAd;          // frmAdSett.NextAd
    std::function<void()> videoAdNextAd;          // frmVideoAdSett.NextAd
};

Hooks& hooks();

} // namespace station::outputhooks
