/*
 * Hands out a NullMediaPlayer, parented to the given widget, as the real player.
 */
#include "device_factories.h"
#include "null_devices.h"

namespace station {

std::unique_ptr<MediaPlayer> createRealMediaPlayer(QWidget* parent) { return std::make_unique<NullMediaPlayer>(parent); }

} // namespace station
