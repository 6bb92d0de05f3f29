#include "core/store/store.h"

#include "platform/appfolder/app_folder.h"
#include <QSet>
#include <cstdio>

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

// The names given to the binders come from settings files and folder listings that anyone can edit. Each must stay
// one name inside its folder: a path separator (either kind), "." or "..", or a NUL could point the store at a file
// elsewhere (LastPlaylist=../Outside.ini), and an absolute path starts with a separator.
bool oneName(const QString& name)
{
    if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.isNull()) return false;
    return true;
}

// Points the store at the file built from the name; a name that is not one name leaves the store bound to no file
// (reads give their defaults, writes write nothing) and is reported once on standard error.
void bindName(IniFile& store, const char* binder, const QString& name, const QString& sub)
{
    if (oneName(name)) {
        store.setFilePath(underApp(sub));
        return;
    }
    store.setFilePath(QString());
    static QSet<QString> reported;
    const QString key = QString::fromLatin1(binder) + QLatin1Char('/') + name;
    if (reported.contains(key)) return;
    reported.insert(key);
    QString shown = name;
    shown.replace(QChar(0), QStringLiteral("\\0"));
    std::fprintf(stderr, "station: %s refuses the name \"%s\": it is not one file name in its folder\n", binder,
                 shown.toLocal8Bit().constData());
}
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
void OpenPlaylist(const QString& name)
{
    bindName(IniPlaylist(), "OpenPlaylist", name, QStringLiteral("Playlist/") + name);
}
void OpenSchedule() { IniSchedule().setFilePath(underApp(QStringLiteral("Schedule.ini"))); }
void OpenAdInfo(const QString& ad)
{
    bindName(IniAd(), "OpenAdInfo", ad, QStringLiteral("Ads/") + ad + QStringLiteral("/adinfo.ini"));
}
void OpenVideoAdInfo(const QString& ad)
{
    bindName(IniVideoAd(), "OpenVideoAdInfo", ad, QStringLiteral("VideoAd/") + ad + QStringLiteral("/adinfo.ini"));
}
void OpenAppFile(const QString& name) { bindName(IniApp(), "OpenAppFile", name, name); }
void OpenTVList() { IniTV().setFilePath(underApp(QStringLiteral("OnlineChannel/TV.stx"))); }
void OpenRadioList() { IniRadio().setFilePath(underApp(QStringLiteral("OnlineChannel/Radio.stx"))); }

} // namespace station
