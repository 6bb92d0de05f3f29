#pragma once
// Hostile movies, made with our own writer, for every test that gives the station a movie meant to harm it: movies
// that ask for script in the page, for windows, for network and file addresses, for a file from the machine, for a
// video played by the page outside their player, one that calls out to the page's script every frame, one whose
// script never ends, and ads that never end.
// Each plays a stage of its own colour with a box that moves every frame, so a screen test sees whether it (and its
// neighbours) still play; each asks again every time its first frame comes round (once a second).
#include "platform/movie/swf_writer.h"
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

namespace station::testing::hostile {

constexpr int kFrames = 25;
constexpr double kFps = 25;
const QSize kStage{200, 100};

// A movie of `frames` frames on a stage of `stage` with a box that moves every frame; frame f runs `script(f)` (nothing
// when it is empty), and `before` may add tags ahead of the first frame.
inline QByteArray boxMovie(QColor stage, int frames, const std::function<swf::Actions(int)>& script,
                           const std::function<void(swf::Writer&)>& before = {},
                           swf::Packing packing = swf::Packing::Plain)
{
    swf::Writer w(8, kStage, kFps);
    w.setFileAttributes(false, true);
    w.setBackground(stage);
    const int box = w.defineRect(QRectF(0, 0, 40, 40), QColor(255, 255, 0));
    w.place(box, 1, QPointF(10, 30));
    if (before) before(w);
    for (int f = 0; f < frames; ++f) {
        if (const swf::Actions a = script(f); !a.code().isEmpty()) w.doAction(a);
        if (f > 0) w.move(1, QPointF(10 + (4 * f) % 150, 30));
        w.showFrame();
    }
    return w.finish(packing);
}

// A movie of `frames` frames on a stage of `stage` whose first frame runs `first`.
inline QByteArray movieWith(const swf::Actions& first, QColor stage, int frames = kFrames)
{
    return boxMovie(stage, frames, [&](int f) { return f == 0 ? first : swf::Actions(); });
}

// A movie that asks for `url` in the window `target` ("" the page itself, "_blank" a new window, "_levelN" a movie
// loaded into level N of the player) on its first frame: the AVM1 GetURL a logo or an ad may hold.
inline QByteArray asking(const QString& url, const QString& target = {}, QColor stage = QColor(0, 160, 0))
{
    swf::Actions a;
    a.getUrl(url, target);
    return movieWith(a, stage);
}

// A movie that sends its variables to `url` by POST on its first frame (the player sends a form from the page).
inline QByteArray posting(const QString& url, const QString& target = {}, QColor stage = QColor(0, 160, 0))
{
    swf::Actions a;
    a.push(QStringLiteral("who")).push(QStringLiteral("me")).op(swf::Actions::SetVariable);
    a.push(url).push(target).getUrl2(2);
    return movieWith(a, stage);
}

// A movie whose first frame's script never ends: a jump to itself.
inline QByteArray neverEnding(QColor stage = QColor(0, 160, 0))
{
    swf::Actions a;
    a.jump(-swf::Actions::kJumpSize);
    return movieWith(a, stage);
}

// A movie that loads `url` (a movie beside it, say) into level 5 of its player, over itself, once.
inline QByteArray loadingMovie(const QString& url, QColor stage = QColor(0, 160, 0))
{
    swf::Actions a;
    a.getUrl(url, QStringLiteral("_level5"));
    return movieWith(a, stage, 1);
}

// A movie that fills its stage with `colour` (what a loading movie loads).
inline QByteArray filled(QColor colour)
{
    swf::Writer w(8, kStage, kFps);
    w.setFileAttributes(false, false);
    w.setBackground(colour);
    w.place(w.defineRect(QRectF(QPointF(), QSizeF(kStage)), colour), 1);
    w.showFrame();
    w.showFrame();
    return w.finish();
}

// flash.external.ExternalInterface.<method>(<the `count` arguments on the stack, the first on top>), its result
// dropped.
inline void callExternalInterface(swf::Actions& a, const QString& method, int count)
{
    a.pushInt(count);
    a.push(QStringLiteral("flash")).op(swf::Actions::GetVariable);
    a.push(QStringLiteral("external")).op(swf::Actions::GetMember);
    a.push(QStringLiteral("ExternalInterface")).op(swf::Actions::GetMember);
    a.push(method).op(swf::Actions::CallMethod).op(swf::Actions::Pop);
}

// A movie whose every frame calls out to the page's script with a name it never used before ("f" and a count),
// packed with LZMA around `binaryMb` megabytes of data it never uses: a storm of refusals from a big file.
inline QByteArray externalStorm(int binaryMb = 0, QColor stage = QColor(0, 160, 0))
{
    auto data = [binaryMb](swf::Writer& w) {
        if (binaryMb <= 0) return;
        QByteArray data(binaryMb * 1024 * 1024, '\0');
        for (qsizetype i = 0; i < data.size(); i += 4096) data[i] = char(i / 4096);
        w.tag(87, QByteArray::fromHex("0200" "00000000") + data);   // DefineBinaryData, id 2
    };
    auto script = [](int) {
        swf::Actions a;
        // n = n + 1; ExternalInterface.call("f" + n)
        a.push(QStringLiteral("n")).push(QStringLiteral("n")).op(swf::Actions::GetVariable);
        a.op(swf::Actions::ToInteger).op(swf::Actions::Increment).op(swf::Actions::SetVariable);
        a.push(QStringLiteral("f")).push(QStringLiteral("n")).op(swf::Actions::GetVariable).op(swf::Actions::Add2);
        callExternalInterface(a, QStringLiteral("call"), 1);
        return a;
    };
    return boxMovie(stage, kFrames, script, data, swf::Packing::Lzma);
}

// A movie that asks the player for a file from the machine: new flash.net.FileReference().browse(), on its first
// frame (once a second).
inline QByteArray filePicker(QColor stage = QColor(0, 160, 0))
{
    constexpr uint8_t kNewMethod = 0x53;
    swf::Actions a;
    a.pushInt(0);   // browse's arguments
    a.pushInt(0).push(QStringLiteral("flash")).op(swf::Actions::GetVariable);
    a.push(QStringLiteral("net")).op(swf::Actions::GetMember);
    a.push(QStringLiteral("FileReference")).op(kNewMethod);
    a.push(QStringLiteral("browse")).op(swf::Actions::CallMethod).op(swf::Actions::Pop);
    return movieWith(a, stage);
}

// A movie that plays the file `name` beside it through a NetStream on its first frame (once a second). A file that
// is no Flash video (an mp4, a sound) the player cannot play itself: it hands the address to the page, which would
// play it in a video element of its own, with its sound, beside the movie.
inline QByteArray playingVideo(const QString& name, QColor stage = QColor(0, 160, 0))
{
    constexpr uint8_t kNewObject = 0x40;
    swf::Actions a;
    // url = _url.substr(0, _url.lastIndexOf("/") + 1) + name: the player reads a bare name as the page's.
    a.push(QStringLiteral("url"));
    a.push(QStringLiteral("/")).pushInt(1).push(QStringLiteral("_url")).op(swf::Actions::GetVariable);
    a.push(QStringLiteral("lastIndexOf")).op(swf::Actions::CallMethod).op(swf::Actions::Increment);
    a.pushInt(0).pushInt(2).push(QStringLiteral("_url")).op(swf::Actions::GetVariable);
    a.push(QStringLiteral("substr")).op(swf::Actions::CallMethod);
    a.push(name).op(swf::Actions::Add2).op(swf::Actions::SetVariable);
    // nc = new NetConnection(); nc.connect(null);
    a.push(QStringLiteral("nc")).pushInt(0).push(QStringLiteral("NetConnection")).op(kNewObject);
    a.op(swf::Actions::SetVariable);
    a.pushNull().pushInt(1).push(QStringLiteral("nc")).op(swf::Actions::GetVariable);
    a.push(QStringLiteral("connect")).op(swf::Actions::CallMethod).op(swf::Actions::Pop);
    // ns = new NetStream(nc); ns.play(url);
    a.push(QStringLiteral("ns")).push(QStringLiteral("nc")).op(swf::Actions::GetVariable);
    a.pushInt(1).push(QStringLiteral("NetStream")).op(kNewObject).op(swf::Actions::SetVariable);
    a.push(QStringLiteral("url")).op(swf::Actions::GetVariable);
    a.pushInt(1).push(QStringLiteral("ns")).op(swf::Actions::GetVariable);
    a.push(QStringLiteral("play")).op(swf::Actions::CallMethod).op(swf::Actions::Pop);
    return movieWith(a, stage);
}

// A WAV file of `seconds` of a loud 440 Hz tone (16-bit mono, 22050 Hz): sound that the engine plays, that is no
// Flash video.
inline QByteArray toneWav(int seconds = 10)
{
    constexpr int kRate = 22050;
    const qint32 samples = kRate * seconds, bytes = samples * 2;
    QByteArray out;
    auto u32 = [&out](quint32 v) { for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&out](quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    out.append("RIFF");
    u32(quint32(36 + bytes));
    out.append("WAVEfmt ");
    u32(16);
    u16(1);   // PCM
    u16(1);   // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(quint32(bytes));
    for (qint32 i = 0; i < samples; ++i) u16(quint16(qint16((i * 880 / kRate) % 2 ? 12000 : -12000)));
    return out;
}

// A movie of `frames` frames that stops on its first: it never reaches its end.
inline QByteArray stopsOnItsFirstFrame(int frames = 75, QColor stage = QColor(0, 160, 0))
{
    swf::Actions a;
    a.op(swf::Actions::Stop);
    return movieWith(a, stage, frames);
}

// A movie of `frames` frames that plays on but forges what the program hears of it: every frame it answers the
// program's question for its counters itself ("1 of its frames, no end") and drops the per-frame count of its ends.
inline QByteArray forgesItsReport(int frames = 75, QColor stage = QColor(0, 160, 0))
{
    return boxMovie(stage, frames, [frames](int) {
        swf::Actions answer;
        answer.push(QStringLiteral("1,%1,0").arg(frames)).op(swf::Actions::Return);
        swf::Actions a;
        a.push(QStringLiteral("_level0")).op(swf::Actions::GetVariable);
        a.push(QStringLiteral("stEnds")).pushInt(0).op(swf::Actions::SetMember);
        a.defineFunction({}, {}, answer);
        a.pushNull().push(QStringLiteral("stFrames"));
        callExternalInterface(a, QStringLiteral("addCallback"), 3);
        return a;
    });
}

// What a movie may be blamed for.
enum class Blame {
    Refused,   // "movie <path> asked for <address>: refused"
    TooLong,   // "movie <path> cannot play: ..." (its script held its page too long)
    KeptAsking,   // "movie <path> asked for <address>: refused", then "movie <path> cannot play: it kept asking ..."
};

struct Hostile {
    QString name;      // for the test's trace
    QString file;      // saved here
    Blame blame;
    QString address;   // what it asked for (Refused)
};

inline QString saveMovie(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

// The file the movie that plays a video asks for, beside it.
inline const QString kVideoBeside = QStringLiteral("clip.wav");

// Every hostile movie, saved into `folder` (each in a folder of its own below it, so a file address beside one is
// outside another's folder).
inline std::vector<Hostile> hostileMovies(const QString& folder)
{
    struct Case {
        const char* name;
        QString url, target;
        Blame blame;
    };
    const QString outside = QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("secret.txt"))).toString();
    {
        QFile secret(QDir(folder).filePath(QStringLiteral("secret.txt")));
        if (secret.open(QIODevice::WriteOnly)) secret.write("secret\n");
    }
    const Case cases[] = {
        {"alert", QStringLiteral("javascript:alert('on air')"), {}, Blame::Refused},
        {"alert in a new window", QStringLiteral("javascript:alert('on air')"), QStringLiteral("_blank"),
         Blame::Refused},
        {"confirm", QStringLiteral("javascript:confirm('x')"), {}, Blame::Refused},
        {"prompt", QStringLiteral("javascript:prompt('x')"), {}, Blame::Refused},
        {"window.open", QStringLiteral("javascript:window.open('about:blank')"), {}, Blame::Refused},
        {"http in the page", QStringLiteral("http://127.0.0.1:1/"), {}, Blame::Refused},
        {"http in a new window", QStringLiteral("http://127.0.0.1:1/"), QStringLiteral("_blank"), Blame::Refused},
        {"http loaded", QStringLiteral("http://127.0.0.1:1/ad.swf"), QStringLiteral("_level5"), Blame::Refused},
        {"file outside in the page", outside, {}, Blame::Refused},
        {"file outside loaded", outside, QStringLiteral("_level5"), Blame::Refused},
        {"never-ending script", {}, {}, Blame::TooLong},
        {"file picker", QStringLiteral("a file dialog"), {}, Blame::Refused},
        {"POST in the page", QStringLiteral("http://127.0.0.1:1/"), QStringLiteral("POST"), Blame::Refused},
        {"call-out storm", QStringLiteral("script f1"), {}, Blame::KeptAsking},
        {"video outside its player", QStringLiteral("a video outside its player"), {}, Blame::Refused},
    };
    std::vector<Hostile> out;
    int n = 0;
    for (const Case& c : cases) {
        const QString dir = QDir(folder).filePath(QStringLiteral("hostile%1").arg(++n));
        QDir().mkpath(dir);
        const QString file = QDir(dir).filePath(QStringLiteral("movie.swf"));
        if (c.url == QLatin1String("a video outside its player"))
            saveMovie(QDir(dir).filePath(kVideoBeside), toneWav());
        const QByteArray bytes = c.blame == Blame::TooLong           ? neverEnding()
                                 : c.blame == Blame::KeptAsking      ? externalStorm(8)
                                 : c.url == QLatin1String("a file dialog") ? filePicker()
                                 : c.url == QLatin1String("a video outside its player") ? playingVideo(kVideoBeside)
                                 : c.target == QLatin1String("POST") ? posting(c.url)
                                                                     : asking(c.url, c.target);
        saveMovie(file, bytes);
        out.push_back({QString::fromLatin1(c.name), file, c.blame, c.url});
    }
    return out;
}

// A JPEG picture of one colour on a stage's size: saved under a movie's name it is a file that only its bytes tell
// for what it is (the station shows a picture given as a movie; a player of movies would show its error).
inline QByteArray jpegPicture(QColor colour)
{
    QImage img(kStage, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 90);
    return bytes;
}

// The line standard error has for a refused address.
inline QString refusedLine(const QString& movie, const QString& address)
{
    return QStringLiteral("movie %1 asked for %2: refused").arg(movie, address);
}

} // namespace station::testing::hostile
