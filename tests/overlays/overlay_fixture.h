#pragma once
// The fake platform with a program folder holding Settings.ini, and small movie files made by our own writer.
#include "core/store/ini_file.h"
#include "platform/forms.h"
#include "platform/movie/swf_writer.h"
#include "support/fake_platform.h"
#include <QColor>
#include <gtest/gtest.h>

namespace station::testing {

class OverlayTest : public ::testing::Test {
protected:
    FakePlatform fp;

    // A tiny movie of `fps` frames a second: a red square on frame 1, nothing else.
    QString movie(const QString& sub, double fps = 25)
    {
        swf::Writer w(8, QSize(100, 80), fps);
        w.place(w.defineRect(QRectF(0, 0, 40, 40), Qt::red), 1);
        w.showFrame();
        return fp.writeFile(sub, w.finish());
    }
    void settings(const QByteArray& ini) { fp.writeFile(QStringLiteral("Settings.ini"), ini); }
    QString stored(const char* section, const char* key)
    {
        IniFile ini;
        ini.setFilePath(fp.path(QStringLiteral("Settings.ini")));
        return ini.ReadValue(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    FakeMovie* lastMovie() { return fp.movies.empty() ? nullptr : fp.movies.back(); }
};

} // namespace station::testing
