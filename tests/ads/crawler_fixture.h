#pragma once
// A station folder with crawler ads on the fake platform: ad folders made from a table, the crawler dialog loaded
// as start-up loads it, and what the output window's strip was handed, by ad name.
#include "ads/frmAdSett.h"
#include "ads/frmAdView.h"
#include "core/output/crawler_values.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/store/store.h"
#include "platform/forms.h"
#include "support/fake_platform.h"
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace station::testing {

struct AdSpec {
    const char* name;
    const char* active;          // nullptr: the folder has no adinfo.ini
    int pictureWidth = 40;       // pixels of scorl.jpg (15 twips each)
    int speed = 30;
};

// One station: a fake platform with its own folder.
class CrawlerStation {
public:
    CrawlerStation()
    {
        resetCrawlerValues();
        outputhooks::hooks() = {};
        OpenSettings();
    }
    ~CrawlerStation()
    {
        Forms::unloadAll();
        outputhooks::hooks() = {};
        resetCrawlerValues();
    }

    void makeAd(const AdSpec& a)
    {
        const QString folder = QStringLiteral("Ads/") + QString::fromUtf8(a.name) + QLatin1Char('/');
        pf.writeFile(folder + QStringLiteral("header.swf"), "FWS");
        QImage pic(a.pictureWidth, 20, QImage::Format_RGB32);
        pic.fill(Qt::red);
        pic.save(pf.path(folder + QStringLiteral("scorl.jpg")), "JPG");
        if (!a.active) return;
        pf.writeFile(folder + QStringLiteral("adinfo.ini"),
                     QStringLiteral("[Info]\r\nCompanyName=%1 Ltd\r\nActive=%2\r\nHeader=header.swf\r\nLeft=left.\r\n"
                                    "Right=right.\r\n[Settings]\r\nSpeed=%3\r\nHeaderHeight=300\r\nSideWidth=600\r\n"
                                    "AdTop=0\r\n")
                         .arg(QString::fromUtf8(a.name), QString::fromUtf8(a.active))
                         .arg(a.speed)
                         .toUtf8());
    }
    void makeAds(std::initializer_list<AdSpec> ads)
    {
        for (const AdSpec& a : ads) makeAd(a);
    }
    void setLastAd(const char* v)
    {
        if (v) IniSett().WriteValue(QStringLiteral("AdSettings"), QStringLiteral("LastAd"), QString::fromLatin1(v));
    }
    QString lastAd() { return IniSett().ReadValue(QStringLiteral("AdSettings"), QStringLiteral("LastAd")); }

    frmAdSett& dialog() { return Forms::get<frmAdSett>(); }
    frmPlayer& output() { return Forms::get<frmPlayer>(); }
    FakeMovie& header() { return *static_cast<FakeMovie*>(output().Flash.get()); }

    // The ad names the strip's header was given, in order (an emptied strip shows as "-").
    QStringList shown()
    {
        QStringList names;
        for (const QString& m : header().movies) {
            const QStringList parts = m.split(QLatin1Char('/'));
            names << (m.isEmpty() ? QStringLiteral("-") : parts.value(parts.size() - 2));
        }
        return names;
    }

    FakePlatform pf;
};

class CrawlerTest : public ::testing::Test, public CrawlerStation {};

} // namespace station::testing
