#include "platform/device_factories.h"
#include "platform/null_devices.h"

namespace station {

std::unique_ptr<WebBrowser> createRealBrowser(QWidget* parent) { return std::make_unique<NullBrowser>(parent); }

} // namespace station
