#pragma once
#include "platform/dialogs.h"
#include <QList>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <memory>
#include <optional>

class QMessageBox;

namespace station {

// Message, input, file and folder dialogs on Qt's own dialogs.
class QtDialogs : public Dialogs {
public:
    QtDialogs();
    ~QtDialogs() override;
    MsgAnswer msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString fileOpen(const QString& title, const QString& filter, const QString& startFolder) override;
    QString browseForFolder(QWidget* owner, const QString& title, const QString& startFolder) override;

    // "Movies (*.swf)|*.swf|All (*.*)|*.*" -> "Movies (*.swf);;All (*.*)" as Qt wants it.
    static QString qtFilter(const QString& filter);

    // The notice boxes open now, shown or hidden while the output leaves no room for them.
    QList<QMessageBox*> noticeBoxes() const;

protected:
    void showNotice(const QString& text, const QString& subject, MsgIcon icon, const QString& title) override;

private:
    void placeNotices();

    QList<QPointer<QMessageBox>> notices_;
    QTimer retry_;   // runs while notices are open
    std::unique_ptr<QObject> outputWatch_;   // places the notices again as the output shows, moves or resizes
};

// Where a notice box of size `box` goes on `monitor`: by the control window when it is shown there, else in the
// part of the monitor the output leaves free; never overlapping `output` (empty: no output on the screen).
// Nothing when the output leaves no room for it.
std::optional<QRect> noticePlace(const QRect& monitor, const QRect& control, const QRect& output, const QSize& box);

} // namespace station
