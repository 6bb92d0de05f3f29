#pragma once
// Modal questions to the operator: message boxes, input boxes, file and folder choosers; and notices, which ask
// nothing and wait for no one.
#include <QDate>
#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace station {

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { OK, Cancel, Abort, Retry, Ignore, Yes, No };

// A message box whose title a caller does not give carries this one.
inline const QString kDefaultMsgTitle = QStringLiteral("Merivon6.0");

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgAnswer msgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                             const QString& title = kDefaultMsgTitle) = 0;
    // "" when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title = kDefaultMsgTitle,
                             const QString& defaultText = {}) = 0;
    // filter in the form "Movies (*.swf)|*.swf|All (*.*)|*.*"; "" when cancelled.
    virtual QString fileOpen(const QString& title, const QString& filter, const QString& startFolder = {}) = 0;
    // "" when cancelled.
    virtual QString browseForFolder(QWidget* owner, const QString& title, const QString& startFolder) = 0;

    // Tells the operator something that asks nothing, from a path nobody may wait on (start-up, the programme, a
    // rotation, a timer): a file that cannot be shown, a playlist that is not there. `subject` names what it is
    // about (a file's path). It is printed on standard error at once and shown without blocking; it returns at
    // once. The same text about the same subject is told once per episode, so a rotation that meets the same bad
    // file every few seconds says so once: the episode ends when the subject is seen good (noticeGood) and with
    // the day, so a file mended and broken again, or a playlist missing again on a later day, is told again.
    void notice(const QString& text, const QString& subject, MsgIcon icon = MsgIcon::Exclamation,
                const QString& title = kDefaultMsgTitle);
    // The subject was seen good (a file read, a playlist found, a programme played): what was told of it is told
    // again when it goes wrong again.
    void noticeGood(const QString& subject);
    // The windows a notice is placed by, given by the program once they exist: shown on the control window's
    // monitor, never over the output window. Either may answer nullptr.
    std::function<QWidget*()> controlWindow, outputWindow;

protected:
    // Shows a notice that notice() lets through, without waiting: never a modal box, never over the output.
    virtual void showNotice(const QString& text, const QString& subject, MsgIcon icon, const QString& title) = 0;

private:
    // subject -> text -> the day it was told
    QHash<QString, QHash<QString, QDate>> told_;
};

} // namespace station
