#pragma once
// Modal questions to the operator: message boxes, input boxes, file and folder choosers.
#include <QString>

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
};

} // namespace station
