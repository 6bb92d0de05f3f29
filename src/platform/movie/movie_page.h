#pragma once
// The one web page and view that play every .swf movie control of one top-level window. The view lies over the
// window just above the controls' placeholders, shaped to the parts of them that are visible; each control has a
// slot in the page at its placeholder's place. Frame counters of all controls are fetched in one call per tick, and
// only while they are needed: until a movie first reports (its variables wait for that), while a movie that does not
// loop plays towards its end (it is stopped there), and for a second after someone last read a counter. A movie
// that nobody watches costs the page nothing beyond playing it.
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QTimer>

class QWebEnginePage;
class QWebEngineView;
class QWidget;

namespace station {

class RealMovie;

class MoviePage : public QObject {
public:
    // The page of the window that holds w, made on first use.
    static MoviePage* forWidget(QWidget* w);
    // The folder of the Ruffle files and the host page; "" when it cannot be found.
    static QString ruffleFolder();
    ~MoviePage() override;

    int attach(RealMovie* movie);
    void detach(int id);
    void load(int id, const QJsonObject& options);
    void unload(int id);
    void setVariable(int id, const QString& path, const QString& value);
    QString getVariable(int id, const QString& path, int timeoutMs = 3000);
    void control(int id, const QString& what);
    void layoutSoon();
    // Someone reads a frame counter: fetch them for the next second.
    void framesWanted();
    // Start or stop fetching the counters after a movie's needs changed (loaded, looping, playing).
    void reviewPolling();
    bool polling() const { return pollTimer_.isActive(); }
    bool ready() const { return ready_; }
    QWebEngineView* webView() const { return view_; }
    // The shaped area the view covers, in the window's coordinates (for tests).
    QRegion coveredRegion() const { return covered_; }
    // How far (in kB of resident memory) a page's process may grow beyond its level at its first movie change after
    // it settled (settlingMs after the page loaded) before a new page takes over at a later change; how many times
    // that happened.
    static qint64 growthAllowedKb;
    static int settlingMs;
    int renewals() const { return renewals_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MoviePage(QWidget* top);
    void run(const QString& script);
    void poll();
    void layout();
    void watch(QWidget* w);
    void setUpPage();
    // Loads the host page anew and gives every movie but `except` its movie again.
    void startAgain(int except);
    bool renewIfGrown(int id);

    QWidget* top_;
    QWebEngineView* view_ = nullptr;
    QWebEnginePage* page_ = nullptr;
    bool ready_ = false, polling_ = false;
    QStringList queue_;
    QHash<int, RealMovie*> movies_;
    QHash<int, QString> placed_;
    QList<QPointer<QWidget>> watched_;
    QRegion covered_;
    QTimer pollTimer_, layoutTimer_;
    QElapsedTimer wantedAt_;   // when a counter was last read; invalid before the first read
    QElapsedTimer readyAt_;    // when the page last finished loading
    int nextId_ = 1;
    qint64 freshKb_ = 0;   // the process's resident memory at the page's first movie change; 0 until then
    int renewals_ = 0;
};

} // namespace station
