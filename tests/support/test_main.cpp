// The main of every test program: a QApplication on the offscreen platform (or on the X display for the tests
// that need a real one), the numeric locale that libmpv needs, then GoogleTest.
#ifdef STATION_WEB_TEST
#include "platform/web/web_engine_setup.h"
#endif
#include "missing.h"
#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);   // takes the --gtest_ options out of argv
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();   // listing needs no display
#ifndef STATION_X11_TEST
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#else
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Without a display the X11 tests cannot run (scripts/test starts one for them): they are all skipped, or
        // all fail under CI=true. The application still starts, offscreen, so that nothing else changes.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        testing::AddGlobalTestEnvironment(
            new station::testing::MissingForAll("an X display (DISPLAY is not set) for the X11 tests"));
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
