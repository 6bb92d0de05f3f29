#pragma once
#include "platform/dialogs.h"

namespace station {

// Message, input, file and folder dialogs on Qt's own dialogs.
class QtDialogs : public Dialogs {
public:
    MsgAnswer msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString fileOpen(const QString& title, const QString& filter, const QString& startFolder) override;
    QString browseForFolder(QWidget* owner, const QString& title, const QString& startFolder) override;

    // "Movies (*.swf)|*.swf|All (*.*)|*.*" -> "Movies (*.swf);;All (*.*)" as Qt wants it.
    static QString qtFilter(const QString& filter);
};

} // namespace station
