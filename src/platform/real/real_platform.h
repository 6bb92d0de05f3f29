#pragma once
// The platform the program runs on: Qt's clock, dialogs and screens, libmpv, WebEngine and the X11 desktop.
#include "platform/platform.h"
#include <memory>

namespace station {

std::unique_ptr<Platform> createRealPlatform();

} // namespace station
