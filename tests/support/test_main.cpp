// The main of every test program: a QApplication on the offscreen platform (or on the X display for the tests
// that need a real one), the numeric locale that libmpv needs, then GoogleTest.
#ifdef STATION_WEB_TEST
#include "platform/web/web_engine_setup.h"
#endif
#include <QApplication>
#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strstr(argv[i], "gtest_list_tests")) return RUN_ALL_TESTS();
#ifndef STATION_X11_TEST
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#else
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Without a display the X11 tests cannot run; scripts/test starts one for them.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        testing::GTEST_FLAG(filter) = "-*";
    }
#endif
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QByteArray dir = QByteArray("/tmp/station-test-runtime-") + QByteArray::number(qint64(getpid()));
        mkdir(dir.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
#ifdef STATION_WEB_TEST
    station::setupWebEngine();   // before the QApplication, as Qt WebEngine requires
#endif
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
