/*
 * Creates the real movie control, a RealMovie parented to the given widget.
 */
#include "platform/device_factories.h"
#include "movie_real.h"

namespace station {

std::unique_ptr<MovieControl> createRealMovie(QWidget* parent) { return std::make_unique<RealMovie>(parent); }

} // namespace station
