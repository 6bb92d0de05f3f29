#pragma once
// A station folder with a Settings.ini of the test's choosing, the fake platform, and the control window loaded
// from it the way the splash loads it.
#include "core/convert/value_notes.h"
#include "shell/frmMid.h"
#include "core/shared/procedures.h"
#include "core/store/store.h"
#include "support/fake_platform.h"
#include "platform/forms.h"
#include <gtest/gtest.h>

namespace station::testing {

class StationTest : public ::testing::Test {
protected:
    StationTest()
    {
        convert::forgetNotes();   // each station starts as a fresh process, which has named nothing yet
        previousExit_ = shared::SetExitFunction([this] { ++exits; });
    }
    ~StationTest() override { shared::SetExitFunction(previousExit_); }

    void settings(const QByteArray& ini) { fake.writeFile(QStringLiteral("Settings.ini"), ini); }
    QString stored(const char* section, const char* key)
    {
        OpenSettings();
        return IniSett().ReadValue(QString::fromLatin1(section), QString::fromLatin1(key));
    }
    frmMid& load(const QByteArray& ini)
    {
        settings(ini);
        return Forms::get<frmMid>();
    }
    FakeTrayIcon& tray() { return *fake.trays.back(); }

    FakePlatform fake;
    int exits = 0;

private:
    shared::ExitFunction previousExit_;
};

// Settings that keep the control window simple: shown, cursor and taskbar left alone.
inline const QByteArray kPlain = "[Settings]\nStartUp=1\nShowMouse=1\nShowTaskbar=1\n";

} // namespace station::testing
