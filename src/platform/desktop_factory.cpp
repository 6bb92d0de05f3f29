/*
 * Makes the station's desktop device, which is always a NullDesktop.
 */
#include "device_factories.h"
#include "null_devices.h"

namespace station {

std::unique_ptr<Desktop> createRealDesktop() { return std::make_unique<NullDesktop>(); }

} // namespace station
