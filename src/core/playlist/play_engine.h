#pragma once
// The play engine: which item plays next in folder play and playlist play, the clicks that start items, the mirror
// of the output position, the saving of the resume position and the resume after a restart.
#include "manager_context.h"
#include <memory>

namespace station::playlist {

class PlayEngine {
public:
    explicit PlayEngine(ManagerContext& ctx);
    ~PlayEngine();

    int FolderIndex = 0;   // 0-based position in FileList that folder play has reached
    int PlayIndex = 0;     // 1-based entry of ListPlay that playlist play has reached; 0 before the first step
    int QuickIndex = 0;    // 1-based position reached in FileQuick

    void PlayNext();
    void PlayNextFolder();
    void PlayNextSchdule();
    void PlayNextQuick();

    // A click on FileList while folder play is on (also run when the engine chooses a file).
    void folderListClick();
    // The operator's click on the current row of ListPlay.
    void ListPlay_Click();
    // A click on FileQuick.
    void FileQuick_Click();

    // Resume at the window's load: when [Playlist] LastPlay is "1", plays the stored item from its stored position,
    // or the next playable item from its start when the stored one cannot be found. Timer5 ends the resume.
    void resume();
    // Timer4 on: the output window does this with every MainPlay.
    void startPositionTimer();
    // The mouse released on the slider at value seconds.
    void SldPlayer_MouseUp(int value);

    Timer& timer3() { return *timer3_; }
    Timer& timer4() { return *timer4_; }
    Timer& timer5() { return *timer5_; }

    // The slider mirror: maximum and value in whole seconds.
    std::function<void(int max, int value)> onSlider;

private:
    void mirrorPosition();
    void Timer4_Timer();
    void Timer5_Timer();
    void writeSetting(const QString& key, const QString& value);
    // Plays an entry's file on the output; a file that is there ends what was told of its playlist.
    void playEntry(const QString& file, double startSeconds = 0);
    bool anyEntryPlayable() const;
    QString playlistSubject() const;   // the loaded playlist's file, what its notices are about
    void tellNothingPlayable();
    void tellEmptyFolder();

    ManagerContext& ctx_;
    std::unique_ptr<Timer> timer3_, timer4_, timer5_;
    bool resumed_ = false;
    double startAt_ = 0;   // where the folder-list click starts its file (the resume's stored position)
};

} // namespace station::playlist
