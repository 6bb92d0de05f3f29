/*
 * Makes the WebEngine browser control, its view created as a child of the given parent widget.
 */
#include "platform/device_factories.h"
#include "web_browser_real.h"

namespace station {

std::unique_ptr<WebBrowser> createRealBrowser(QWidget* parent) { return std::make_unique<WebEngineBrowser>(parent); }

} // namespace station
