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

QWebEngineProfile* movieWebProfile(int which)
{
    if (which % 2 == 0) return stationWebProfile();
    static QWebEngineProfile* other = nullptr;
    if (!other) {
        other = newMovieProfile();
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { other = nullptr; });
    }
    return other;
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
