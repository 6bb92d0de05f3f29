/*
 * Every caller of createRealMovie gets a NullMovie built on the given parent.
 */
#include "device_factories.h"
#include "null_devices.h"

namespace station {

std::unique_ptr<MovieControl> createRealMovie(QWidget* parent) { return std::make_unique<NullMovie>(parent); }

} // namespace station
