#pragma once
// The eight process-wide store objects and the binders that point them at their files below the program's folder.
// A store object is created on its first use (a binder, a read or a write) and lives until the process ends.
// A binder that takes a name refuses one that is not a single name inside its folder (a "/" or a backslash, "."
// or "..", a NUL): its store is then bound to no file, reads give their defaults and writes write nothing, and the
// refusal is said once on standard error.
#include "core/store/ini_file.h"

namespace station {

IniFile& IniSett();        // Settings.ini
IniFile& IniPlaylist();    // the playlist file in hand
IniFile& IniSchedule();    // Schedule.ini
IniFile& IniAd();          // adinfo.ini of one crawler ad folder
IniFile& IniVideoAd();     // adinfo.ini of one video-ad folder
IniFile& IniApp();         // a web-feed file named by its caller
IniFile& IniTV();          // OnlineChannel/TV.stx
IniFile& IniRadio();       // OnlineChannel/Radio.stx

void OpenSettings();                        // <app>/Settings.ini
void OpenPlaylist(const QString& name);     // <app>/Playlist/<name>
void OpenSchedule();                        // <app>/Schedule.ini
void OpenAdInfo(const QString& ad);         // <app>/Ads/<ad>/adinfo.ini
void OpenVideoAdInfo(const QString& ad);    // <app>/VideoAd/<ad>/adinfo.ini
void OpenAppFile(const QString& name);      // <app>/<name>
void OpenTVList();                          // <app>/OnlineChannel/TV.stx
void OpenRadioList();                       // <app>/OnlineChannel/Radio.stx

} // namespace station
