// The channel dialogs: listing, adding and deleting types and channels, the preview, start and stop on the output
// window, and the control window's entries that open them.
#include "shell/frmMid.h"
#include "shell/feature_switches.h"
#include "online_fixture.h"
#include <QDir>
#include <QFile>
#include <QGroupBox>

namespace station::testing {
namespace {

// The TV and radio dialogs are reached through the same frmOnlineChannels type, so one table of
// expected captions checks both. Each dialog must list only the types of its own file: two from
// the TV file, one from the radio file.
TEST_F(OnlineTest, TheTwoDialogsDifferOnlyInTheirFileAndCaptions)
{
    // tvFile writes only the TV file, so the radio file is written here directly into the same
    // channel folder.
    fake.writeFile(QStringLiteral("OnlineChannel/Radio.stx"), "[Jazz]\r\nBlue=http://r.example/blue.mp3\r\n");
    tvFile(kTwoTypes);
    struct {
        frmOnlineChannels* d;
        const char *title, *start, *add;
        QStringList types;
    } cases[] = {
        {&tv(), "Online TV settings", "Online TV channel ", "Ad Online TV channel ", {"News", "Sport"}},
        {&radio(), "Online radio settings", "Online radio channel ", "Ad Online radio channel ", {"Jazz"}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.d->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(c.d->fraBroadcast->title(), QString::fromLatin1(c.start));
        EXPECT_EQ(c.d->fraAdd->title(), QString::fromLatin1(c.add));
        EXPECT_EQ(c.d->fraDelete->title(), QStringLiteral("Delete"));
        EXPECT_EQ(rows(c.d->ListType), c.types);
        // Before any type is clicked, the channel label reads "(00)". After a click it shows the
        // real count, as in "Channels (2)".
        EXPECT_EQ(c.d->lblChannel->text(), QStringLiteral("Channels (00)"));
        EXPECT_EQ(c.d->lblStatus->text(), QStringLiteral("Channel name"));
    }
}

// The types are listed in the order of their sections, and a type's channels in the order of its
// keys. The label counts follow each list.
TEST_F(OnlineTest, TypesAndChannelsAreListedInFileOrder)
{
    tvFile(kTwoTypes);
    auto& d = tv();
    EXPECT_EQ(rows(d.ListType), (QStringList{"News", "Sport"}));
    EXPECT_EQ(d.cmbType->count(), 2);
    EXPECT_EQ(d.lblType->text(), QStringLiteral("Channel's type (2)"));
    // clickType first makes the row current and then runs the click handler, as the operator's
    // click would.
    clickType(d, 0);
    EXPECT_EQ(rows(d.ListChannel), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(d.lblChannel->text(), QStringLiteral("Channels (2)"));
    // Sport has a section but no keys in kTwoTypes, so its channel list is empty and the count is
    // 0.
    clickType(d, 1);
    EXPECT_TRUE(rows(d.ListChannel).isEmpty());
    EXPECT_EQ(d.lblChannel->text(), QStringLiteral("Channels (0)"));
}

TEST_F(OnlineTest, ClickingAChannelTakesItsAddressAndPreviewsItOnlyWhenAsked)
{
    tvFile(kTwoTypes);
    auto& d = tv();
    // No type selected: the empty address.
    d.ListChannel->addItem(QStringLiteral("Alpha"));
    clickChannel(d, 0);
    EXPECT_EQ(d.ChannelURL, QString());

    // With News current, row 1 is Beta, so its address comes from the second key of the News
    // section.
    clickType(d, 0);
    clickChannel(d, 1);
    EXPECT_EQ(d.ChannelURL, QStringLiteral("http://b.example/tv.ts"));
    // The preview box is still unchecked, so the click stores the address but gives the preview
    // player no URL.
    EXPECT_TRUE(preview(d).urls.isEmpty());
    d.chkPreview->setChecked(true);
    clickChannel(d, 0);
    EXPECT_EQ(preview(d).url(), QStringLiteral("http://a.example/live.m3u8"));
    EXPECT_TRUE(preview(d).mute()) << "the preview never sounds over the programme";
}

TEST_F(OnlineTest, AddChannelTypeAsksForAName)
{
    tvFile(kTwoTypes);
    auto& d = tv();
    // The fake input box answers with an empty text, as a cancelled prompt would. No message
    // follows and the list stays at two types.
    fake.fakeDialogs.texts = {QString()};
    d.ThemedButton2_Click();
    EXPECT_TRUE(fake.fakeDialogs.messages().isEmpty());
    EXPECT_EQ(d.ListType->count(), 2);

    fake.fakeDialogs.texts = {QStringLiteral("Films")};
    d.ThemedButton2_Click();
    // asked keeps every dialog since the fixture began: the prompt answered empty, then this
    // prompt and the message. That makes three, with indices 1 and 2 for the second round.
    ASSERT_EQ(fake.fakeDialogs.asked.size(), 3u);
    EXPECT_EQ(fake.fakeDialogs.asked[1].text, QStringLiteral("Please enter a new channel type name"));
    EXPECT_EQ(fake.fakeDialogs.asked[1].title, QStringLiteral("Add channel type"));
    EXPECT_EQ(fake.fakeDialogs.asked[2].text, QStringLiteral("A new channel type hasbeen added"));
    EXPECT_EQ(fake.fakeDialogs.asked[2].title, QStringLiteral("Online channel"));
    EXPECT_EQ(rows(d.ListType), (QStringList{"News", "Sport", "Films"}));
    EXPECT_EQ(d.lblType->text(), QStringLiteral("Channel's type (3)"));
}

// "Added" is said only of a type the file now holds; a name already there, a name the file cannot hold and a file
// that cannot be written each say why nothing was added, and the file is left as it was.
TEST_F(OnlineTest, AddChannelTypeSaysAddedOnlyWhenTheTypeWasStored)
{
    // Each case rebuilds the channel folder from nothing. folderIsAFile puts a plain file where
    // the folder belongs, so the channel file cannot be written at all.
    struct {
        const char* name;
        bool folderIsAFile;
        const char* said;   // a part of the one message shown
    } cases[] = {
        {"Films", false, "A new channel type hasbeen added"},
        {"News", false, "there is already a channel type of that name"},
        {"sPORT", false, "there is already a channel type of that name"},
        {"Two\nLines", false, "cannot hold a line break"},
        {"Films", true, "the channel file cannot be written"},
    };
    for (const auto& c : cases) {
        // Both a folder and a file of that name are removed, so whatever the previous case left is
        // cleared.
        QDir(fake.path(QStringLiteral("OnlineChannel"))).removeRecursively();
        QFile::remove(fake.path(QStringLiteral("OnlineChannel")));
        if (c.folderIsAFile) fake.writeFile(QStringLiteral("OnlineChannel"), "not a folder");
        else tvFile(kTwoTypes);
        // With no channel file there is nothing to read, so an empty text is kept and compared
        // instead.
        const QString before = c.folderIsAFile ? QString() : tvText();
        auto& d = tv();
        // asked is cleared per case so that messages() holds only the one message of this case.
        // The "sPORT" case shows the duplicate check ignores letter case.
        fake.fakeDialogs.asked.clear();
        fake.fakeDialogs.texts = {QString::fromUtf8(c.name)};
        d.ThemedButton2_Click();
        const QStringList said = fake.fakeDialogs.messages();
        ASSERT_EQ(said.size(), 1) << c.name;
        EXPECT_TRUE(said[0].contains(QString::fromLatin1(c.said))) << c.name << ": " << said[0].toStdString();
        // The one successful case is recognised by the start of its expected message. Every other
        // case must also say "not added" and leave the file as it was.
        const bool added = QByteArray(c.said).startsWith("A new");
        if (!added) {
            EXPECT_TRUE(said[0].contains(QStringLiteral("not added"))) << said[0].toStdString();
            EXPECT_EQ(c.folderIsAFile ? QString() : tvText(), before) << c.name;
        } else {
            EXPECT_EQ(rows(d.ListType), (QStringList{"News", "Sport", "Films"}));
        }
        // The dialog is unloaded so that the next case's tv() makes a new one that reads the
        // rebuilt file.
        Forms::unloadAll();
    }
}

// The fields are checked in the order type, name, address. Only the first one missing is named, in
// a single message, and nothing is written.
TEST_F(OnlineTest, AddChannelChecksItsFieldsInOrder)
{
    tvFile(kTwoTypes);
    auto& d = tv();
    struct {
        const char *type, *name, *url, *message;
    } cases[] = {
        {"", "", "", "Please select a channel type"},
        {"", "Gamma", "http://g", "Please select a channel type"},
        {"News", "", "", "Please enter a channel name"},
        {"News", "", "http://g", "Please enter a channel name"},
        {"News", "Gamma", "", "Please enter streaming URL"},
    };
    // The file text is captured once. Every case, not only the first, must leave it unchanged.
    const QString before = tvText();
    for (auto& c : cases) {
        fake.fakeDialogs.asked.clear();
        d.cmbType->setCurrentText(QString::fromLatin1(c.type));
        d.txtChannelName->setText(QString::fromLatin1(c.name));
        d.txtURL->setText(QString::fromLatin1(c.url));
        d.ThemedButton4_Click();
        ASSERT_EQ(fake.fakeDialogs.asked.size(), 1u) << c.message;
        EXPECT_EQ(fake.fakeDialogs.asked[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(fake.fakeDialogs.asked[0].title, QStringLiteral("Add new channel"));
        EXPECT_EQ(tvText(), before) << "nothing written";
    }
}

// A type typed into the combo that is not yet listed is created by adding a channel to it. The
// fields keep their text after the add.
TEST_F(OnlineTest, AddChannelWithANewTypeMakesTheTypeAndKeepsTheFields)
{
    tvFile(kTwoTypes);
    auto& d = tv();
    d.cmbType->setCurrentText(QStringLiteral("Music"));
    d.txtChannelName->setText(QStringLiteral("Hits"));
    d.txtURL->setText(QStringLiteral("http://m.example/hits.m3u8"));
    d.ThemedButton4_Click();
    EXPECT_EQ(fake.fakeDialogs.messages(), QStringList{QStringLiteral("A new channel has bee")});
    EXPECT_EQ(rows(d.ListType), (QStringList{"News", "Sport", "Music"}));
    // IniTV is read after OpenTVList, so the value checked is the one the dialog stored in the
    // file.
    OpenTVList();
    EXPECT_EQ(IniTV().ReadValue(QStringLiteral("Music"), QStringLiteral("Hits")), QStringLiteral("http://m.example/hits.m3u8"));
    EXPECT_EQ(d.cmbType->currentText(), QStringLiteral("Music"));
    EXPECT_EQ(d.txtChannelName->text(), QStringLiteral("Hits"));
    EXPECT_EQ(d.txtURL->text(), QStringLiteral("http://m.example/hits.m3u8"));

    // The same name again in an existing type takes the new address.
    d.cmbType->setCurrentText(QStringLiteral("News"));
    d.txtChannelName->setText(QStringLiteral("Alpha"));
    d.txtURL->setText(QStringLiteral("http://a2.example/"));
    d.ThemedButton4_Click();
    EXPECT_EQ(IniTV().ReadValue(QStringLiteral("News"), QStringLiteral("Alpha")), QStringLiteral("http://a2.example/"));
    EXPECT_EQ(IniTV().keyNames(QStringLiteral("News")).size(), 2);
}

// Every name the channel file can hold is stored and listed again as typed; a name it cannot hold is refused with a
// message that says why, and "added" is said only of a channel that was stored.
TEST_F(OnlineTest, AddChannelStoresEveryNameTheFileCanHoldAndSaysWhenItCannot)
{
    // '#', ';', '[' and ']' inside a name are stored. A name that starts with ';' or '[' or
    // contains '=' is refused.
    struct {
        const char* name;
        bool stored;
    } cases[] = {{"#1 Hits", true}, {"Hits #2", true}, {"Radio [Live]", true}, {"A; B", true},
                 {";Hits", false},  {"[Hits]", false}, {"Hits=Top", false}};
    for (const auto& c : cases) {
        // The file is rewritten for every case, so Music never exists before the add.
        tvFile(kTwoTypes);
        auto& d = tv();
        fake.fakeDialogs.asked.clear();
        d.cmbType->setCurrentText(QStringLiteral("Music"));
        d.txtChannelName->setText(QString::fromUtf8(c.name));
        d.txtURL->setText(QStringLiteral("http://m.example/hits.m3u8"));
        d.ThemedButton4_Click();
        ASSERT_EQ(fake.fakeDialogs.messages().size(), 1) << c.name;
        const QString said = fake.fakeDialogs.messages().first();
        OpenTVList();
        if (c.stored) {
            EXPECT_EQ(said, QStringLiteral("A new channel has bee")) << c.name;
            EXPECT_EQ(IniTV().ReadValue(QStringLiteral("Music"), QString::fromUtf8(c.name)),
                      QStringLiteral("http://m.example/hits.m3u8"))
                << c.name;
            // Music is appended after News and Sport, so it is row 2 of the type list.
            clickType(d, 2);
            EXPECT_EQ(rows(d.ListChannel), QStringList{QString::fromUtf8(c.name)});
        } else {
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.name)) && said.contains(QStringLiteral("not added")))
                << said.toStdString();
            // A refused name also leaves no Music section, so the type is not created either.
            EXPECT_FALSE(IniTV().sectionNames().contains(QStringLiteral("Music"))) << c.name;
        }
        Forms::unloadAll();
    }
}

// Nothing made the channel folder: the first channel and the first type are still kept.
TEST_F(OnlineTest, TheFirstWriteMakesTheChannelFolder)
{
    // The fake platform starts without the channel folder. Both dialogs open with empty lists, and
    // the first write creates it.
    ASSERT_FALSE(QDir(fake.path(QStringLiteral("OnlineChannel"))).exists());
    auto& d = tv();
    EXPECT_EQ(d.ListType->count(), 0);
    EXPECT_EQ(d.lblType->text(), QStringLiteral("Channel's type (0)"));
    d.cmbType->setCurrentText(QStringLiteral("News"));
    d.txtChannelName->setText(QStringLiteral("Alpha"));
    d.txtURL->setText(QStringLiteral("http://a.example/"));
    d.ThemedButton4_Click();
    EXPECT_EQ(rows(d.ListType), QStringList{QStringLiteral("News")});

    // The radio dialog adds a type of its own, which must land in the radio file in the same new
    // folder.
    auto& r = radio();
    fake.fakeDialogs.texts = {QStringLiteral("Jazz")};
    r.ThemedButton2_Click();
    EXPECT_EQ(rows(r.ListType), QStringList{QStringLiteral("Jazz")});
    EXPECT_TRUE(fake.readFile(QStringLiteral("OnlineChannel/Radio.stx")).contains(QStringLiteral("[Jazz]")));
}

// A No answer keeps both types. Yes removes the current type, and its keys go with it.
TEST_F(OnlineTest, DeleteTypeAsksAndRemovesItWithItsChannels)
{
    tvFile(kTwoTypes);
    auto& d = tv();
    clickType(d, 0);
    fake.fakeDialogs.answers = {MsgAnswer::No};
    d.cmdRemove_Click();
    EXPECT_EQ(d.ListType->count(), 2);
    ASSERT_EQ(fake.fakeDialogs.asked.size(), 1u);
    EXPECT_EQ(fake.fakeDialogs.asked[0].text, QStringLiteral("Are You Sure you wnat to Delete this channel type?"));
    EXPECT_EQ(fake.fakeDialogs.asked[0].title, QStringLiteral("DELETE"));
    EXPECT_EQ(fake.fakeDialogs.asked[0].buttons, MsgButtons::YesNo);

    fake.fakeDialogs.answers = {MsgAnswer::Yes};
    d.cmdRemove_Click();
    EXPECT_EQ(rows(d.ListType), QStringList{QStringLiteral("Sport")});
    // The channel list still shows News's channels, because it is refreshed only by a type click.
    EXPECT_EQ(rows(d.ListChannel), (QStringList{"Alpha", "Beta"})) << "kept until a type is clicked";
    // Alpha no longer appears anywhere in the file, so the section's keys were removed with its
    // header.
    EXPECT_FALSE(tvText().contains(QStringLiteral("Alpha")));

    // Nothing selected: nothing removed.
    fake.fakeDialogs.answers = {MsgAnswer::Yes};
    d.cmdRemove_Click();
    EXPECT_EQ(rows(d.ListType), QStringList{QStringLiteral("Sport")});
}

// The question is asked even with no channel row selected. A Yes then removes nothing.
TEST_F(OnlineTest, DeleteChannelAsksAndListsTheTypeAgain)
{
    tvFile(kTwoTypes);
    auto& d = tv();
    clickType(d, 0);
    fake.fakeDialogs.answers = {MsgAnswer::Yes};
    d.ThemedButton1_Click();   // no channel selected
    EXPECT_EQ(rows(d.ListChannel), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(fake.fakeDialogs.asked[0].text, QStringLiteral("Are You Sure you wnat to Delete this channel ?"));

    // The row is made current again before each click, so the test does not rely on the selection
    // surviving the previous answer.
    d.ListChannel->setCurrentRow(0);
    fake.fakeDialogs.answers = {MsgAnswer::No};
    d.ThemedButton1_Click();
    EXPECT_EQ(d.ListChannel->count(), 2);
    d.ListChannel->setCurrentRow(0);
    fake.fakeDialogs.answers = {MsgAnswer::Yes};
    d.ThemedButton1_Click();
    EXPECT_EQ(rows(d.ListChannel), QStringList{QStringLiteral("Beta")});
    EXPECT_EQ(d.lblChannel->text(), QStringLiteral("Channels (1)"));
}

TEST_F(OnlineTest, StartPutsTheChannelOnTheOutputOverTheMutedProgrammeAndStopTakesItOff)
{
    tvFile(kTwoTypes);
    auto& d = tv();
    // The programme is started first so that Start can be seen muting it while it keeps playing.
    output().MainPlay(QStringLiteral("/media/programme.mp4"));
    clickType(d, 0);
    d.chkPreview->setChecked(true);
    clickChannel(d, 0);
    // The preview is playing here, so Start can be seen stopping it.
    ASSERT_EQ(preview(d).playState(), psPlaying);

    d.ThemedButton5_Click();
    EXPECT_EQ(preview(d).playState(), psStopped) << "the preview stops";
    EXPECT_TRUE(output().picOnline->isVisibleTo(&output()));
    EXPECT_EQ(stream().url(), QStringLiteral("http://a.example/live.m3u8"));
    EXPECT_EQ(output().lblChannelName->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Playing"));
    EXPECT_TRUE(d.Timer1->isEnabled());
    EXPECT_TRUE(programme().mute());
    EXPECT_EQ(programme().playState(), psPlaying) << "the programme keeps playing underneath";

    // Pausing the fake stream gives a state other than playing. One second of fake clock lets
    // Timer1 tick and show it.
    stream().pause();   // a status the tick shows
    seconds(1);
    EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Paused"));

    d.ThemedButton6_Click();
    // Stop stops the stream player exactly once and turns the timer off. The status label is not
    // reset.
    EXPECT_EQ(stream().stops, 1);
    EXPECT_FALSE(output().picOnline->isVisibleTo(&output()));
    EXPECT_FALSE(d.Timer1->isEnabled());
    EXPECT_FALSE(programme().mute());
    EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Paused")) << "keeps its last text";
}

TEST_F(OnlineTest, ALostStreamGivesTheProgrammeBackAndStopEndsTheAttempts)
{
    tvFile(kTwoTypes);
    auto& d = tv();
    clickType(d, 0);
    clickChannel(d, 0);
    d.ThemedButton5_Click();
    // failNext makes the next play attempt fail, so the reconnect that follows the dropped stream
    // cannot succeed.
    stream().failNext(QStringLiteral("Cannot play this item: connection refused"));   // its server is gone too
    stream().finish();   // the live stream dropped
    seconds(1);
    ASSERT_TRUE(onlineBroadcast().reconnecting());
    // The timer handler is run directly so the label shows the reconnecting state without waiting
    // for a tick.
    d.Timer1_Timer();
    EXPECT_TRUE(d.lblStatus->text().startsWith(QStringLiteral("The stream ended. The programme is on the air")))
        << d.lblStatus->text().toStdString();
    EXPECT_FALSE(programme().mute());
    EXPECT_FALSE(output().picOnline->isVisibleTo(&output()));
    d.ThemedButton6_Click();
    EXPECT_FALSE(programme().mute());
    EXPECT_FALSE(output().picOnline->isVisibleTo(&output()));
    const int n = stream().urls.size();
    // Sixty seconds of fake clock with no new URL handed to the stream player shows that Stop
    // cancelled the pending retries.
    seconds(60);
    EXPECT_EQ(stream().urls.size(), n) << "no attempt after the stop";
}

TEST_F(OnlineTest, ClosingTheDialogLeavesTheStreamOnTheAirForTheOtherDialogToStop)
{
    tvFile(kTwoTypes);
    auto& d = tv();
    clickType(d, 0);
    clickChannel(d, 1);
    d.ThemedButton5_Click();
    // waitForUnload flushes the deferred deletes that destroy the closed dialog. The stream must
    // outlive it.
    d.close();
    EXPECT_TRUE(waitForUnload());
    EXPECT_EQ(stream().playState(), psPlaying);
    EXPECT_TRUE(output().picOnline->isVisibleTo(&output()));

    auto& r = radio();
    // The output layer is shared, so the radio dialog's Stop takes off a stream the TV dialog
    // started.
    r.ThemedButton6_Click();
    EXPECT_FALSE(output().picOnline->isVisibleTo(&output()));
    EXPECT_FALSE(programme().mute());
}

TEST_F(OnlineTest, ARadioChannelReplacesTheTVChannelOnTheAir)
{
    tvFile(kTwoTypes);
    fake.writeFile(QStringLiteral("OnlineChannel/Radio.stx"), "[Jazz]\r\nBlue=http://r.example/blue.mp3\r\n");
    auto& d = tv();
    clickType(d, 0);
    clickChannel(d, 0);
    d.ThemedButton5_Click();
    auto& r = radio();
    clickType(r, 0);
    clickChannel(r, 0);
    // Starting a radio channel replaces the TV stream's address and name on the output. The
    // programme stays muted throughout.
    r.ThemedButton5_Click();
    EXPECT_EQ(stream().url(), QStringLiteral("http://r.example/blue.mp3"));
    EXPECT_EQ(output().lblChannelName->text(), QStringLiteral("Blue"));
    EXPECT_TRUE(programme().mute());
}

TEST_F(OnlineTest, StartWithoutAChannelShowsAnEmptyLayer)
{
    tvFile(kTwoTypes);
    auto& d = tv();
    // Start with no channel clicked still shows the layer and mutes the programme. It hands the
    // stream player a single empty URL.
    d.ThemedButton5_Click();
    EXPECT_TRUE(output().picOnline->isVisibleTo(&output()));
    EXPECT_EQ(stream().urls, QStringList{QString()});
    EXPECT_TRUE(programme().mute());
}

TEST_F(OnlineTest, TheControlWindowOpensTheDialogsOnlyWhenOnline)
{
    // Settings are written before the control window is loaded, which reads them.
    fake.writeFile(QStringLiteral("Settings.ini"), "[Settings]\nStartUp=1\nShowMouse=1\nShowTaskbar=1\n");
    auto& m = Forms::get<frmMid>();
    struct {
        const char* entry;
        // Each case holds a pointer to the isLoaded instance for its dialog type, so one loop
        // checks both menu entries.
        bool (*loaded)();
        const char* title;
    } cases[] = {
        {"mnuTVChannel", &Forms::isLoaded<frmOnlineTV>, "Online TV settings"},
        {"nmuRadioChannel", &Forms::isLoaded<frmOnlineRadio>, "Online radio settings"},
    };
    for (auto& c : cases) {
        // While offline, a click loads no dialog and shows one message.
        fake.fakeNet.connected = false;
        fake.fakeDialogs.asked.clear();
        m.click(QString::fromLatin1(c.entry));
        EXPECT_FALSE(c.loaded()) << c.entry;
        ASSERT_EQ(fake.fakeDialogs.asked.size(), 1u);
        EXPECT_EQ(fake.fakeDialogs.asked[0].text, kNoInternetMsg);
        EXPECT_EQ(fake.fakeDialogs.asked[0].title, QStringLiteral("Merivon 6.0"));

        // Once online, the same entry loads the dialog.
        fake.fakeNet.connected = true;
        m.click(QString::fromLatin1(c.entry));
        ASSERT_TRUE(c.loaded()) << c.entry;
    }
    // Both dialogs stay loaded and visible after the loop.
    EXPECT_TRUE(tv().isVisible());
    EXPECT_TRUE(radio().isVisible());
}

} // namespace
} // namespace station::testing
