// Notices: what the station tells the operator from start-up, the programme, a rotation or a timer. They are told
// once per episode of a subject and text, printed on standard error, and shown without holding anything up and never
// over the output window.
#include "platform/qt/qt_dialogs.h"
#include "support/fake_devices.h"
#include "support/fake_platform.h"
#include <chrono>
#include <functional>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace station;
using namespace station::testing;

TEST(Notice, EachSubjectAndTextIsToldOnceAndPrintedOnStandardError)
{
    FakeDialogs d;
    struct { const char* text; const char* subject; bool told; } cases[] = {
        {"File could not be opened.", "/m/logo.swf", true},
        {"File could not be opened.", "/m/logo.swf", false},       // the same again: a rotation's next step
        {"File could not be opened.", "/m/clock.swf", true},       // another file
        {"Could not create mapping object.", "/m/logo.swf", true}, // another cause
        {"Could not create mapping object.", "/m/logo.swf", false},
    };
    for (const auto& c : cases) {
        const size_t before = d.noticed.size();
        ::testing::internal::CaptureStderr();
        d.notice(QString::fromLatin1(c.text), QString::fromLatin1(c.subject), MsgIcon::Exclamation,
                 QStringLiteral("Error Opening File"));
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string what = std::string(c.text) + " " + c.subject;
        EXPECT_EQ(d.noticed.size(), before + (c.told ? 1 : 0)) << what;
        if (c.told) {
            EXPECT_EQ(err, "Error Opening File: " + std::string(c.text) + " (" + c.subject + ")\n");
            EXPECT_EQ(d.noticed.back().subject, QString::fromLatin1(c.subject));
        } else {
            EXPECT_EQ(err, "") << what;
        }
    }
    EXPECT_TRUE(d.asked.empty());   // never a box that waits for an answer
}

// Once per episode: what was told of a subject is told again after the subject was seen good, or on a later day
// of the station's clock; until then a repeat is dropped before it reaches standard error.
TEST(Notice, AnEpisodeEndsWhenTheSubjectIsSeenGoodOrTheDayChanges)
{
    FakePlatform fp;
    FakeDialogs& d = fp.fakeDialogs;
    const QString bad = QStringLiteral("File could not be opened."), empty = QStringLiteral("Could not create mapping object.");
    struct {
        const char* what;
        std::function<void()> before;
        QString text, subject;
        bool told;
    } cases[] = {
        {"first", {}, bad, "/m/logo.swf", true},
        {"again", {}, bad, "/m/logo.swf", false},
        {"another file seen good", [&] { d.noticeGood("/m/clock.swf"); }, bad, "/m/logo.swf", false},
        {"the file seen good", [&] { d.noticeGood("/m/logo.swf"); }, bad, "/m/logo.swf", true},
        {"again after that", {}, bad, "/m/logo.swf", false},
        {"another cause", {}, empty, "/m/logo.swf", true},
        {"an hour later", [&] { fp.fakeClock.jump(std::chrono::hours(1)); }, bad, "/m/logo.swf", false},
        {"the next day", [&] { fp.fakeClock.jump(std::chrono::hours(24)); }, bad, "/m/logo.swf", true},
        {"the other cause the next day", {}, empty, "/m/logo.swf", true},
        {"again that day", {}, bad, "/m/logo.swf", false},
    };
    for (const auto& c : cases) {
        if (c.before) c.before();
        const size_t before = d.noticed.size();
        ::testing::internal::CaptureStderr();
        d.notice(c.text, c.subject);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(d.noticed.size(), before + (c.told ? 1 : 0)) << c.what;
        EXPECT_EQ(err.empty(), !c.told) << c.what;
    }
}

TEST(NoticePlace, BesideTheOutputOnTheControlWindowsMonitorOrNowhere)
{
    const QRect monitor(0, 0, 1280, 720);
    const QSize box(300, 120);
    const QRect none;
    struct {
        const char* name;
        QRect control, output;
        std::optional<QRect> place;
    } cases[] = {
        {"no output: by the control window", QRect(100, 100, 400, 300), none, QRect(150, 190, 300, 120)},
        {"no output, no control window: the middle", none, none, QRect(490, 300, 300, 120)},
        {"the output fills the monitor", QRect(100, 100, 400, 300), monitor, std::nullopt},
        {"the output on the right: in the free left part", none, QRect(640, 0, 640, 720), QRect(170, 300, 300, 120)},
        {"the control window under the output", QRect(700, 100, 400, 300), QRect(640, 0, 640, 720),
         QRect(170, 300, 300, 120)},
        {"the output at the top: below it", none, QRect(0, 0, 1280, 500), QRect(490, 550, 300, 120)},
        {"too little room beside the output", none, QRect(200, 0, 1080, 720), std::nullopt},
        {"the output on another monitor", QRect(100, 100, 400, 300), QRect(1280, 0, 1920, 1080),
         QRect(150, 190, 300, 120)},
        {"a control window at the edge keeps the box on the monitor", QRect(1200, 650, 200, 100), none,
         QRect(980, 600, 300, 120)},
    };
    for (const auto& c : cases) {
        const auto at = noticePlace(monitor, c.control, c.output, box);
        EXPECT_EQ(at, c.place) << c.name;
        if (at) {
            EXPECT_TRUE(monitor.contains(*at)) << c.name;
            EXPECT_FALSE(at->intersects(c.output)) << c.name;
        }
    }
}

namespace {

// Closes any modal box the event loop meets and remembers it: a notice that blocked would otherwise hang the test.
struct ModalWatch {
    bool sawModal = false;
    QTimer timer;
    ModalWatch()
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                sawModal = true;
                m->close();
            }
        });
        timer.start();
    }
};

} // namespace

TEST(QtNotice, ShownWithoutBlockingAndNeverOverTheOutput)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget control, output;
    control.setGeometry(screen.x() + 20, screen.y() + 40, 300, 200);
    control.show();
    QtDialogs d;
    d.controlWindow = [&]() -> QWidget* { return &control; };
    d.outputWindow = [&]() -> QWidget* { return &output; };

    // The output on the right half: the box stands in the free part, by the control window.
    output.setGeometry(screen.x() + screen.width() / 2, screen.y(), screen.width() / 2, screen.height());
    output.show();
    ModalWatch watch;
    d.notice(QStringLiteral("File could not be opened."), QStringLiteral("/m/logo.swf"));
    EXPECT_FALSE(watch.sawModal);
    ASSERT_EQ(d.noticeBoxes().size(), 1);
    QMessageBox* box = d.noticeBoxes()[0];
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_FALSE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box->text(), "File could not be opened.");
    EXPECT_FALSE(box->frameGeometry().intersects(output.frameGeometry()));

    // The output over the whole monitor leaves no room: the next notice waits hidden, and the shown one gives way
    // as soon as the notices are placed again.
    output.setGeometry(screen);
    d.notice(QStringLiteral("Could not create mapping object."), QStringLiteral("/m/clock.swf"));
    EXPECT_FALSE(watch.sawModal);
    ASSERT_EQ(d.noticeBoxes().size(), 2);
    for (QMessageBox* b : d.noticeBoxes()) {
        EXPECT_FALSE(b->isVisible() && b->frameGeometry().intersects(output.frameGeometry()))
            << b->text().toStdString();
    }
}

// A notice given during start-up, before the output window shows, stands where the output then comes: it gives way
// as the output shows, before the output reaches the screen, not at the next retry.
TEST(QtNotice, GivesWayTheMomentTheOutputShowsOverIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    std::unique_ptr<QWidget> output;   // not loaded yet when the notice comes
    QtDialogs d;
    d.outputWindow = [&]() -> QWidget* { return output.get(); };
    d.notice(QStringLiteral("File could not be opened."), QStringLiteral("/m/logo.swf"));
    ASSERT_EQ(d.noticeBoxes().size(), 1);
    QMessageBox* box = d.noticeBoxes()[0];
    ASSERT_TRUE(box->isVisible()) << "with no output on the screen the notice shows";
    output = std::make_unique<QWidget>();
    output->setGeometry(screen);
    output->show();   // no events handled in between
    EXPECT_FALSE(box->isVisible() && box->frameGeometry().intersects(output->frameGeometry()));
}

