#include "web_engine_setup.h"
#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace station {

namespace {

QWebEngineProfile* newMovieProfile()
{
    auto* profile = new QWebEngineProfile(QCoreApplication::instance());   // no storage name: off the record
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    return profile;
}

} // namespace

QWebEngineProfile* movieWebProfile(int group, int generation)
{
    const int which = (group % 2) * 2 + generation % 2;
    if (which == 0) return stationWebProfile();
    static QWebEngineProfile* others[4] = {};
    if (!others[which]) {
        others[which] = newMovieProfile();
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [which] { others[which] = nullptr; });
    }
    return others[which];
}

QWebEngineProfile* stationWebProfile()
{
    static QWebEngineProfile* profile = nullptr;
    if (!profile) {
        profile = newMovieProfile();
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { profile = nullptr; });
    }
    return profile;
}

} // namespace station
