#pragma once
// A program folder with the web feed's files of the test's choosing, on the fake platform.
#include "core/shared/procedures.h"
#include "core/store/store.h"
#include "platform/forms.h"
#include "support/fake_platform.h"
#include "webfeed/FrmWeb.h"
#include "webfeed/frmPageSettings.h"
#include <gtest/gtest.h>

namespace station::testing {

class WebFeedTest : public ::testing::Test {
protected:
    WebFeedTest()
    {
        // Anything that would end the program adds to exits instead. The destructor puts the
        // earlier exit function back.
        previousExit_ = shared::SetExitFunction([this] { ++exits; });
    }
    ~WebFeedTest() override { shared::SetExitFunction(previousExit_); }

    void pages(const QByteArray& ini) { fake.writeFile(QStringLiteral("Page.ini"), ini); }
    void pageSettings(const QByteArray& ini) { fake.writeFile(QStringLiteral("settings_page.ini"), ini); }
    QString page(const QString& section, const char* key)
    {
        // The file is opened again on every read, so the value reflects every write made since.
        OpenAppFile(QStringLiteral("Page.ini"));
        return IniApp().ReadValue(section, QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    QString setting(const char* section, const char* key)
    {
        OpenAppFile(QStringLiteral("settings_page.ini"));
        return IniApp().ReadValue(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    FrmWeb& web() { return Forms::get<FrmWeb>(); }
    frmPageSettings& dialog() { return Forms::get<frmPageSettings>(); }
    // The cast assumes the window's browser came from the fake platform.
    FakeBrowser& browser() { return static_cast<FakeBrowser&>(*web().Web); }
    void select(const QString& name);

    FakePlatform fake;
    int exits = 0;

private:
    shared::ExitFunction previousExit_;
};

} // namespace station::testing
