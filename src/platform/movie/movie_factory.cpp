#include "platform/device_factories.h"
#include "movie_preload.h"
#include "movie_real.h"

namespace station {

std::unique_ptr<MovieControl> createRealMovie(QWidget* parent) { return std::make_unique<RealMovie>(parent); }
std::unique_ptr<MovieControl> createRealAdMovie(QWidget* parent) { return std::make_unique<PreloadingMovie>(parent); }

} // namespace station
