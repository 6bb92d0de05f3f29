#include "core/store/store.h"

#include "core/appfolder/app_folder.h"

namespace station {

namespace {
// Created on first use and kept until the process ends; never destroyed, so that code running late at exit can
// still reach them.
IniFile& storeObject(IniFile*& slot)
{
    if (!slot) slot = new IniFile;
    return *slot;
}
IniFile* sett = nullptr;
IniFile* playlist = nullptr;
IniFile* schedule = nullptr;
IniFile* ad = nullptr;
IniFile* videoAd = nullptr;
IniFile* app = nullptr;
IniFile* tv = nullptr;
IniFile* radio = nullptr;

QString underApp(const QString& sub) { return appFolder() + QLatin1Char('/') + sub; }
} // namespace

IniFile& IniSett() { return storeObject(sett); }
IniFile& IniPlaylist() { return storeObject(playlist); }
IniFile& IniSchedule() { return storeObject(schedule); }
IniFile& IniAd() { return storeObject(ad); }
IniFile& IniVideoAd() { return storeObject(videoAd); }
IniFile& IniApp() { return storeObject(app); }
IniFile& IniTV() { return storeObject(tv); }
IniFile& IniRadio() { return storeObject(radio); }

void OpenSettings() { IniSett().setFilePath(underApp(QStringLiteral("Settings.ini"))); }
void OpenPlaylist(const QString& name) { IniPlaylist().setFilePath(underApp(QStringLiteral("Playlist/") + name)); }
void OpenSchedule() { IniSchedule().setFilePath(underApp(QStringLiteral("Schedule.ini"))); }
void OpenAdInfo(const QString& ad) { IniAd().setFilePath(underApp(QStringLiteral("Ads/") + ad + QStringLiteral("/adinfo.ini"))); }
void OpenVideoAdInfo(const QString& ad)
{
    IniVideoAd().setFilePath(underApp(QStringLiteral("VideoAd/") + ad + QStringLiteral("/adinfo.ini")));
}
void OpenAppFile(const QString& name) { IniApp().setFilePath(underApp(name)); }
void OpenTVList() { IniTV().setFilePath(underApp(QStringLiteral("OnlineChannel/TV.stx"))); }
void OpenRadioList() { IniRadio().setFilePath(underApp(QStringLiteral("OnlineChannel/Radio.stx"))); }

} // namespace station
