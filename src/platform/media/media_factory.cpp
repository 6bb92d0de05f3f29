/*
 * Makes the station's media player, an MpvPlayer on the given parent.
 */
#include "platform/device_factories.h"
#include "mpv_player.h"

namespace station {

std::unique_ptr<MediaPlayer> createRealMediaPlayer(QWidget* parent) { return std::make_unique<MpvPlayer>(parent); }

} // namespace station
