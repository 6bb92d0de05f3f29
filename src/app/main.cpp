// The station program: the splash window first; everything else follows from it.
#include "shell/control_font.h"
#include "shell/frmLoad.h"
#include "platform/allocator.h"
#include "platform/real/real_platform.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "platform/web/web_engine_setup.h"
#include <QApplication>
#include <clocale>

int main(int argc, char** argv)
{
    station::returnLargeBlocksToSystem();
    station::setupWebEngine();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");   // libmpv needs the C numeric locale
    station::useControlFont();
    // The control window only hides when closed: the program ends through Exit alone.
    QApplication::setQuitOnLastWindowClosed(false);
    auto platform = station::createRealPlatform();
    station::Platform::install(platform.get());

    station::Forms::get<station::frmLoad>().show();
    const int rc = app.exec();
    station::Forms::unloadAll();
    station::Platform::install(nullptr);
    return rc;
}
