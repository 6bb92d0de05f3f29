// [VideoAd] values that cannot be used: each leaves its member as it was and is named once on standard error; the
// stored text stays as the operator wrote it.
#include "core/convert/value_notes.h"
#include "video_ad_fixture.h"
#include <QFile>

using namespace station;
using namespace station::videoad;
using namespace station::videoad::testing;

namespace {

TEST(VideoAdValues, ValuesNotUsedAreNamedOnce)
{
    // Each case puts one unusable value under one key; the three numbers are the members expected
    // after loading. A bad AdTime leaves AdTime at its value before loading, 0, while every other
    // case reads the good AdTime=1.
    struct {
        const char* key;
        const char* value;
        int adTime, adTimeCount, curIndex;   // the members after the start
    } cases[] = {
        {"AdPlay", "abc", 1, 0, 0},
        {"AdPlay", "-3", 1, 0, 0},
        {"AdTime", "1e300", 0, 0, 0},
        {"AdTime", "-5", 0, 0, 0},
        {"AdTimeCount", "-2147483648", 1, 0, 0},
        {"AdTimeCount", "-1", 1, 0, 0},
        {"AdTimeCount", "x", 1, 0, 0},
        {"LastIndex", "9999999999999", 1, 0, 0},
        {"LastIndex", "-7", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Each value is noted only once, so the record of noted values is cleared for every case
        // to let its note be printed again.
        convert::forgetNotes();
        BreakStation st;
        st.addAd(QStringLiteral("a"));
        QByteArray ini = "[VideoAd]\r\n";
        // Each of the four keys gets its usable value, except the key under test, which gets the
        // case's value.
        for (auto [key, v] : {std::pair{"AdPlay", "1"}, {"AdTime", "1"}, {"AdTimeCount", "0"}, {"LastIndex", "0"}})
            ini += QByteArray(key) + '=' + (QByteArray(key) == c.key ? c.value : v) + "\r\n";
        st.settings(ini);
        ::testing::internal::CaptureStderr();
        st.load();
        // A second LoadSett on the same ads must print nothing more: the captured text has to be
        // exactly one line.
        st.b->LoadSett(st.b->ads());
        const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(err, QStringLiteral("Settings.ini [VideoAd] %1 is \"%2\", not a number from 0 to 2147483647: it is "
                                      "not used\n")
                           .arg(QString::fromLatin1(c.key), QString::fromLatin1(c.value)));
        EXPECT_EQ(st.b->AdTime, c.adTime);
        EXPECT_EQ(st.b->AdTimeCount, c.adTimeCount);
        EXPECT_EQ(st.b->CurIndex, c.curIndex);
        // Nothing rewrites the settings file: it still holds byte for byte what was written, the
        // unusable value included.
        QFile f(st.pf.path(QStringLiteral("Settings.ini")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), ini);
    }
}

} // namespace
