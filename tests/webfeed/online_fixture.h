#pragma once
// A station folder on the fake platform with a channel file of the test's choosing, the output window loaded and
// the TV and radio dialogs at hand.
#include "core/output/frmPlayer.h"
#include "core/store/store.h"
#include "platform/forms.h"
#include "support/fake_platform.h"
#include "webfeed/frmOnline.h"
#include "webfeed/online_output.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace station::testing {

class OnlineTest : public ::testing::Test {
protected:
    void tvFile(const QByteArray& ini) { fake.writeFile(QStringLiteral("OnlineChannel/TV.stx"), ini); }
    frmOnlineTV& tv() { return Forms::get<frmOnlineTV>(); }
    frmOnlineRadio& radio() { return Forms::get<frmOnlineRadio>(); }
    frmPlayer& output() { return Forms::get<frmPlayer>(); }
    FakeMediaPlayer& programme() { return *static_cast<FakeMediaPlayer*>(output().Player.get()); }
    FakeMediaPlayer& stream() { return *static_cast<FakeMediaPlayer*>(output().PlayerOnline.get()); }
    static FakeMediaPlayer& preview(frmOnlineChannels& d) { return *static_cast<FakeMediaPlayer*>(d.Preview.get()); }

    // The operator's click on a row of a list (the row becomes the selected one, then its click handler runs).
    static void clickType(frmOnlineChannels& d, int row)
    {
        d.ListType->setCurrentRow(row);
        d.ListType_Click();
    }
    static void clickChannel(frmOnlineChannels& d, int row)
    {
        d.ListChannel->setCurrentRow(row);
        d.ListChannel_Click();
    }
    static QStringList rows(const QListWidget* l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
        return r;
    }
    QString tvText() const { return fake.readFile(QStringLiteral("OnlineChannel/TV.stx")); }
    // A closed dialog is destroyed once the events that follow the close have run.
    static bool waitForUnload()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !Forms::isLoaded<frmOnlineTV>();
    }
    void seconds(int n) { fake.fakeClock.advanceMs(qint64(n) * 1000); }

    FakePlatform fake;
};

inline const QByteArray kTwoTypes = "[News]\r\nAlpha=http://a.example/live.m3u8\r\nBeta=http://b.example/tv.ts\r\n"
                                    "[Sport]\r\n";

} // namespace station::testing
