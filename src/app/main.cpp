// The station program.
#include "platform/platform.h"
#include <QApplication>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");   // libmpv needs the C numeric locale
    auto platform = station::createRealPlatform();
    station::Platform::install(platform.get());
    return 0;
}
