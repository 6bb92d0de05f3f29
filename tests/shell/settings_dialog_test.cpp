// The system settings dialog: its check boxes, the extensions and the password (kept as a salted hash).
#include "shell/frmSettings.h"
#include "shell/password.h"
#include "station_fixture.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace station;
using namespace station::testing;

namespace {

class SettingsDialog : public StationTest {
protected:
    // Writes the settings before Forms::get builds the dialog, so the dialog loads from them.
    // asked() lists every message and input box the fake dialogs got, in order.
    frmSettings& open(const QByteArray& ini)
    {
        settings(ini);
        return Forms::get<frmSettings>();
    }
    std::vector<FakeDialogs::Asked>& asked() { return fake.fakeDialogs.asked; }
};

TEST_F(SettingsDialog, LoadsTheBoxesFromTheirNumbers)
{
    frmSettings& d = open("[Settings]\nStartUp=1\nNeedPass=0\nShowMouse=1x\nShowTaskbar=\nExt=*.mp4;*.avi\n");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("System settings"));
    EXPECT_TRUE(d.chkStartUp->isChecked());
    EXPECT_FALSE(d.chkPass->isChecked());
    EXPECT_TRUE(d.chkMouse->isChecked());     // leading number 1
    EXPECT_FALSE(d.ChkTaskBar->isChecked());  // "" reads as 0
    EXPECT_EQ(d.txtExt->text(), QStringLiteral("*.mp4;*.avi"));
    // Loading the values runs no click handler.
    EXPECT_EQ(fake.fakeDesktop.cursorCount, 0);
    EXPECT_EQ(fake.fakeDesktop.taskbarCalls, 0);
}

TEST_F(SettingsDialog, BoxesWriteAtOnce)
{
    frmSettings& d = open("");
    // Each click writes its row at once as 1 or 0; from an empty file StartUp goes to 1, then back
    // to 0.
    d.chkStartUp->click();
    EXPECT_EQ(stored("Settings", "StartUp"), QStringLiteral("1"));
    d.chkPass->click();
    EXPECT_EQ(stored("Settings", "NeedPass"), QStringLiteral("1"));
    d.chkStartUp->click();
    EXPECT_EQ(stored("Settings", "StartUp"), QStringLiteral("0"));
}

TEST_F(SettingsDialog, CursorBoxChangesTheDisplayCountByOnePerClick)
{
    frmSettings& d = open("[Settings]\nShowMouse=1\n");
    // From ShowMouse=1, the first click writes 0 and hides the cursor once (count -1); the second
    // writes 1 and shows it again (count 0).
    d.chkMouse->click();
    EXPECT_EQ(stored("Settings", "ShowMouse"), QStringLiteral("0"));
    EXPECT_EQ(fake.fakeDesktop.cursorCount, -1);
    d.chkMouse->click();
    EXPECT_EQ(stored("Settings", "ShowMouse"), QStringLiteral("1"));
    EXPECT_EQ(fake.fakeDesktop.cursorCount, 0);
}

TEST_F(SettingsDialog, TaskbarBoxShowsAndHides)
{
    frmSettings& d = open("[Settings]\nShowTaskbar=1\n");
    d.ChkTaskBar->click();
    EXPECT_FALSE(fake.fakeDesktop.taskbarShown);
    EXPECT_EQ(stored("Settings", "ShowTaskbar"), QStringLiteral("0"));
    d.ChkTaskBar->click();
    EXPECT_TRUE(fake.fakeDesktop.taskbarShown);
}

TEST_F(SettingsDialog, SavingEmptyExtensionsStillSaysSaved)
{
    frmSettings& d = open("[Settings]\nExt=*.mp4\n");
    // Clearing the field stores an empty Ext and still gives the single saved message.
    d.txtExt->clear();
    d.btnSaveExt->click();
    EXPECT_EQ(stored("Settings", "Ext"), QString());
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].text, QStringLiteral("Settings has been saved"));
    EXPECT_EQ(asked()[0].title, QStringLiteral("Settings"));
}

TEST_F(SettingsDialog, FirstPasswordIsAcceptedWithAnEmptyAnswerAndStoredHashed)
{
    frmSettings& d = open("");
    d.txtPass->setText(QStringLiteral("OnAir!"));
    d.btnPassSave->click();   // the input box is cancelled: ""
    // With no password stored, the empty answer is accepted. The stored value starts with kPrefix,
    // holds no clear text and matches OnAir!; afterwards the field is emptied and keeps password
    // echo.
    const QString hash = stored("Settings", "Password");
    EXPECT_TRUE(hash.startsWith(password::kPrefix)) << hash.toStdString();
    EXPECT_FALSE(hash.contains(QStringLiteral("OnAir!")));
    EXPECT_TRUE(password::matches(hash, QStringLiteral("OnAir!")));
    ASSERT_EQ(asked().size(), 2u);
    EXPECT_EQ(asked()[0].text, QStringLiteral("Please enter the current password"));
    EXPECT_EQ(asked()[0].title, QStringLiteral("Password"));
    EXPECT_EQ(asked()[1].text, QStringLiteral("Pass word has been changed"));
    EXPECT_EQ(asked()[1].title, QStringLiteral("Password"));
    EXPECT_TRUE(d.txtPass->text().isEmpty());
    EXPECT_EQ(d.txtPass->echoMode(), QLineEdit::Password);

    // The new password is the current one now; case counts.
    fake.fakeDialogs.texts = {QStringLiteral("onair!"), QStringLiteral("ignored")};
    // The answer onair! differs in case, so the change is refused and the hash stays; ignored only
    // answers the repeated prompt, which takes no answer.
    d.txtPass->setText(QStringLiteral("next"));
    d.btnPassSave->click();
    EXPECT_EQ(stored("Settings", "Password"), hash);
    // With the right current password, the next text still in the field is saved.
    fake.fakeDialogs.texts = {QStringLiteral("OnAir!")};
    d.btnPassSave->click();
    EXPECT_TRUE(password::matches(stored("Settings", "Password"), QStringLiteral("next")));
}

TEST_F(SettingsDialog, WrongPasswordAsksOnceMoreAndWritesNothing)
{
    const QString hash = password::hash(QStringLiteral("secret"), 1000);
    frmSettings& d = open("[Settings]\nPassword=" + hash.toUtf8() + "\n");
    // The wrong answer guess brings the Error message and a second prompt; that prompt's right
    // answer still writes nothing.
    fake.fakeDialogs.texts = {QStringLiteral("guess"), QStringLiteral("secret")};
    d.txtPass->setText(QStringLiteral("new"));
    d.btnPassSave->click();
    EXPECT_EQ(stored("Settings", "Password"), hash);   // the second answer is not used
    ASSERT_EQ(asked().size(), 3u);
    EXPECT_EQ(asked()[1].text, QStringLiteral("Wrong password"));
    EXPECT_EQ(asked()[1].title, QStringLiteral("Error"));
    EXPECT_EQ(asked()[2].kind, QStringLiteral("input"));
    EXPECT_EQ(asked()[2].text, QStringLiteral("Please enter the current password"));
}

TEST_F(SettingsDialog, ClearPasswordFromAnOlderFileIsAcceptedAndReplaced)
{
    // A clear password from an older file is never shown. Typed exactly, it is accepted as the
    // current password and replaced by a hash of the new one.
    frmSettings& d = open("[Settings]\nPassword=letmein\n");
    EXPECT_TRUE(d.txtPass->text().isEmpty());   // never shown
    fake.fakeDialogs.texts = {QStringLiteral("letmein")};
    d.txtPass->setText(QStringLiteral("better"));
    d.btnPassSave->click();
    const QString now = stored("Settings", "Password");
    EXPECT_TRUE(password::isHash(now));
    EXPECT_TRUE(password::matches(now, QStringLiteral("better")));
    EXPECT_FALSE(password::matches(now, QStringLiteral("letmein")));
}

TEST_F(SettingsDialog, AnyOtherSaveHashesAClearPassword)
{
    // Saving the extensions also rewrites a clear password as its hash, and currentPassword then
    // matches the old text.
    frmSettings& d = open("[Settings]\nPassword=letmein\nExt=*.mp4\n");
    d.btnSaveExt->click();
    const QString now = stored("Settings", "Password");
    EXPECT_TRUE(password::isHash(now));
    EXPECT_TRUE(password::matches(now, QStringLiteral("letmein")));
    EXPECT_TRUE(password::matches(d.currentPassword(), QStringLiteral("letmein")));
}

TEST(Password, HashesAreSaltedAndChecked)
{
    // Two hashes of the same text differ, yet both match pw, and neither matches PW or an empty
    // text.
    const QString a = password::hash(QStringLiteral("pw"), 1000), b = password::hash(QStringLiteral("pw"), 1000);
    EXPECT_NE(a, b);
    EXPECT_TRUE(password::matches(a, QStringLiteral("pw")));
    EXPECT_TRUE(password::matches(b, QStringLiteral("pw")));
    EXPECT_FALSE(password::matches(a, QStringLiteral("PW")));
    EXPECT_FALSE(password::matches(a, QString()));
    // Damaged hashes match nothing, not even their own text.
    const QString damaged[] = {password::kPrefix, password::kPrefix + "x$y$z", password::kPrefix + "1000$$",
                               a.left(a.size() - 4), password::kPrefix + "0$" + a.section('$', 3)};
    // The bare prefix, non-numeric fields, empty fields, a cut hash, and a real hash's tail after
    // a 0 first field each match neither pw nor their own text.
    for (const QString& h : damaged) {
        EXPECT_FALSE(password::matches(h, QStringLiteral("pw"))) << h.toStdString();
        EXPECT_FALSE(password::matches(h, h)) << h.toStdString();
    }
    // A clear value is compared as it is.
    EXPECT_TRUE(password::matches(QStringLiteral("pw"), QStringLiteral("pw")));
    EXPECT_TRUE(password::matches(QString(), QString()));
}

TEST_F(SettingsDialog, DesktopToolsStartWhenPresent)
{
    // Each command line is tried in turn, and the first whose program is found is started. The
    // missing tool alone fails; with sh after it, the fake desktop records one start, with a
    // program path ending in /sh and the arguments -c and true.
    EXPECT_FALSE(startFirstTool({QStringLiteral("no-such-tool-here --x")}));
    EXPECT_TRUE(startFirstTool({QStringLiteral("no-such-tool-here"), QStringLiteral("sh -c true")}));
    ASSERT_EQ(fake.fakeDesktop.started.size(), 1);
    EXPECT_TRUE(fake.fakeDesktop.started[0][0].endsWith(QStringLiteral("/sh")));
    EXPECT_EQ(fake.fakeDesktop.started[0].mid(1), QStringList({"-c", "true"}));
}

} // namespace
