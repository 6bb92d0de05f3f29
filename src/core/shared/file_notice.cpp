/*
 * Turns the outcome of reading a file's first bytes into an operator notice. readableOrNoticed
 * reads one byte through readFileStart and hands the outcome to noticeUnreadable, which shows the
 * matching text or, after a good read, clears what was told of the path.
 */
#include "file_notice.h"
#include "platform/platform.h"

namespace station::shared {

void noticeUnreadable(FileStart how, const QString& path)
{
    // Without an installed platform no notice is shown.
    auto tell = [&](const char* text, const char* title) {
        if (!Platform::installed()) return;
        platform().dialogs().notice(QString::fromLatin1(text), path, MsgIcon::Exclamation, QString::fromLatin1(title));
    };
    switch (how) {
    case FileStart::NotAFile: tell("File could not be opened.", "Error Opening File"); break;
    case FileStart::Empty: tell("Could not create mapping object.", "Error Creating Mapping Object"); break;
    case FileStart::Failed: tell("Failed to map the file into memory.", "Error Mapping File"); break;
    case FileStart::Read:
        // Read good: the next time it cannot be read is told again.
        if (Platform::installed()) platform().dialogs().noticeGood(path);
        break;
    }
}

bool readableOrNoticed(const QString& path)
{
    QByteArray first;
    const FileStart how = readFileStart(path, 1, first);
    noticeUnreadable(how, path);
    return how == FileStart::Read;
}

} // namespace station::shared
