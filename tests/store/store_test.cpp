/*
 * Tests the process-wide store objects. Each accessor must return one IniFile for the whole
 * process. Each binder only sets that object's path, built from the FakePlatform's program folder,
 * so the file need not exist. A bound object must see what another IniFile wrote to the same file.
 */
#include "core/store/store.h"
#include "support/fake_platform.h"
#include "convert/qt_print.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace station;
using station::testing::FakePlatform;

TEST(StoreObjects, EachKindHasOneObjectForTheWholeProcess)
{
    // All eight accessors are compared pairwise, so no two kinds may share an object.
    IniFile* all[] = {&IniSett(), &IniPlaylist(), &IniSchedule(), &IniAd(), &IniVideoAd(), &IniApp(), &IniTV(), &IniRadio()};
    for (size_t i = 0; i < std::size(all); ++i)
        for (size_t j = i + 1; j < std::size(all); ++j) EXPECT_NE(all[i], all[j]);
    // A second call to an accessor must give back the address taken above.
    EXPECT_EQ(&IniSett(), all[0]);
    EXPECT_EQ(&IniRadio(), all[7]);
}

TEST(StoreObjects, BindersPointAtTheFilesBelowTheProgramFolder)
{
    FakePlatform fp;
    const QString app = fp.appPath();
    // Each case pairs a binder with its accessor and the path expected below the program folder;
    // names with blanks are kept as given.
    const struct { void (*bind)(); IniFile& (*object)(); QString sub; } cases[] = {
        {[] { OpenSettings(); }, IniSett, "Settings.ini"},
        {[] { OpenPlaylist("News Night.plt"); }, IniPlaylist, "Playlist/News Night.plt"},
        {[] { OpenSchedule(); }, IniSchedule, "Schedule.ini"},
        {[] { OpenAdInfo("Shop ad"); }, IniAd, "Ads/Shop ad/adinfo.ini"},
        {[] { OpenVideoAdInfo("Spot 1"); }, IniVideoAd, "VideoAd/Spot 1/adinfo.ini"},
        {[] { OpenAppFile("settings_page.ini"); }, IniApp, "settings_page.ini"},
        {[] { OpenTVList(); }, IniTV, "OnlineChannel/TV.stx"},
        {[] { OpenRadioList(); }, IniRadio, "OnlineChannel/Radio.stx"},
    };
    for (const auto& c : cases) {
        c.bind();
        EXPECT_EQ(c.object().filePath(), app + "/" + c.sub);
        // binding opens nothing: the file need not exist, reads give their defaults
        EXPECT_FALSE(QFile::exists(c.object().filePath()));
        EXPECT_EQ(c.object().ReadValue("S", "K", "dflt"), "dflt");
    }
    // The path is built anew at every call.
    fp.setAppPath(app + "/elsewhere");
    OpenSettings();
    // With app "/x", the new path is "/x/elsewhere/Settings.ini", not the path bound earlier.
    EXPECT_EQ(IniSett().filePath(), app + "/elsewhere/Settings.ini");
}

TEST(StoreObjects, ABoundObjectSeesWritesMadeThroughAnother)
{
    FakePlatform fp;
    // The Ads subfolders are made first so the writes below have a folder to land in.
    QDir(fp.appPath()).mkpath("Ads/One");
    QDir(fp.appPath()).mkpath("Ads/Two");
    OpenAdInfo("One");
    IniAd().WriteValue("Info", "Active", "1");
    OpenAdInfo("Two");
    IniAd().WriteValue("Info", "Active", "0");
    // Rebinding to One after writing Two must read One's own value, so nothing of Two's may linger
    // in the object.
    OpenAdInfo("One");
    EXPECT_EQ(IniAd().ReadValue("info", "Active"), "1");
    OpenSettings();
    IniSett().WriteValue("Output", "Monitor2", "True");
    // A separate IniFile on the same path; its write must be what IniSett reads next, even with
    // the names given in lower case.
    IniFile other;
    other.setFilePath(fp.appPath() + "/Settings.ini");
    other.WriteValue("Output", "Monitor2", "False");
    EXPECT_EQ(IniSett().ReadValue("output", "monitor2"), "False");
}
