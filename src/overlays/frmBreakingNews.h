#pragma once
// frmBreakingNews: the news ticker, a borderless window that plays Media/FlashBN/bn.swf and gives it the text to
// run. It is not see-through: the movie plays in an ordinary window, which stays off the screen until the movie
// draws. Its left edge is stored in Settings.ini
// [BreakingNews] Left; its whole place is recorded in Window.ini.
// frmBreakingNewsSett: the ticker's settings window, a row of buttons that do nothing.
#include "platform/movie_control.h"
#include <QWidget>
#include <memory>

class QPushButton;

namespace station {

class FormExtender;
class MovieRetry;
class PanelReveal;

class frmBreakingNews : public QWidget {
    Q_OBJECT
public:
    frmBreakingNews();
    ~frmBreakingNews() override;
    void Form_Load();

    // Loads the ticker movie again and gives it the text to run.
    void LoadNews(const QString& text);
    // The movie's text variable (a capital O after "_level", as the ticker movies name it).
    static inline const QString kTextVariable = QStringLiteral("_levelO.text1");

    void Form_MouseDown();
    void Form_MouseMove();

    std::unique_ptr<MovieControl> Flash;
    QWidget* Pic = nullptr;   // the drag surface over the whole window
    std::unique_ptr<FormExtender> win;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString moviePath() const;
    // Keeps the window off the screen while its movie shows nothing (none, still loading, or failed), so that no
    // empty box stands on air in its place.
    // Both hold the movie by reference: declared after Flash, they end before it.
    std::unique_ptr<PanelReveal> reveal_;
    std::unique_ptr<MovieRetry> retry_;
    QString text_;   // the text the ticker runs, given again with its movie
    double lastLeft_ = -1;   // twips: the left edge last read from or written to Settings.ini
};

class frmBreakingNewsSett : public QWidget {
    Q_OBJECT
public:
    frmBreakingNewsSett();
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
};

} // namespace station
