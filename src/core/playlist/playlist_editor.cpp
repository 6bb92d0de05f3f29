/*
 * Keeps the editor's text fields, the Add button's state and the playlist combo in step with the
 * shared context's lists and the settings, and calls onFieldsChanged after a change so the window
 * can redraw. Choosing a file hands it to the preview player and fills the name, the duration and
 * the end time from the play time TP. A 100 ms timer then fills the duration again once the
 * preview knows it, and enables Add. Adding writes one section, keyed by the start-time text, into
 * the bound playlist INI and reloads ListPlay; moves save the loaded file again at once.
 */
#include "playlist_editor.h"
#include "core/convert/convert.h"
#include "core/store/store.h"
#include "platform/platform.h"
#include <QFile>
#include <QFileInfo>

namespace station::playlist {

namespace {
const QString kPlaylist = QStringLiteral("Playlist");
const QString kDelete = QStringLiteral("DELETE");
} // namespace

PlaylistEditor::PlaylistEditor(ManagerContext& ctx) : ctx_(ctx)
{
    // Polls the preview every 100 ms once chooseFile has enabled it.
    timerGetDuration_ = ctx.clock.makeTimer(100, [this] { TimerGetDuration_Timer(); }, false);
}

PlaylistEditor::~PlaylistEditor() = default;

void PlaylistEditor::fieldsChanged()
{
    if (onFieldsChanged) onFieldsChanged();
}

void PlaylistEditor::btnBrows_Click()
{
    const QString current = IniSett().ReadValue(kPlaylist, QStringLiteral("FolderPath"), {});
    // The list shows the stored folder while the dialog is open, so a cancelled dialog leaves it
    // there.
    ctx_.fileList.setPath(current);
    const QString folder =
        platform().dialogs().browseForFolder(owner, QStringLiteral("Select A Video or Audio Directory"), current);
    // A cancelled dialog gives an empty text: nothing is stored and the fields stay as they were.
    if (folder.isEmpty()) return;
    ctx_.fileList.setPath(folder);
    ctx_.fileList.refresh();
    txtPath = folder;
    IniSett().WriteValue(kPlaylist, QStringLiteral("FolderPath"), folder);
    fieldsChanged();
}

void PlaylistEditor::btnLoadFolder_Click()
{
    // The same steps for the quick-play folder, but with no path field to fill and no redraw
    // asked.
    const QString current = IniSett().ReadValue(kPlaylist, QStringLiteral("QuickPlayPath"), {});
    ctx_.fileQuick.setPath(current);
    const QString folder =
        platform().dialogs().browseForFolder(owner, QStringLiteral("Select A Video or Audio Directory"), current);
    if (folder.isEmpty()) return;
    ctx_.fileQuick.setPath(folder);
    IniSett().WriteValue(kPlaylist, QStringLiteral("QuickPlayPath"), folder);
}

void PlaylistEditor::showDuration()
{
    // The end time is TP plus these whole seconds: with TP 10:00:00 and 3725 seconds the duration
    // reads "1:2:5" and the end time is 11:02:05 in start-time text.
    const long long seconds = convert::roundHalfEven(ctx_.preview.duration());
    txtDuration = SecondsToTime(seconds);
    txtEndTime = AddSecondsToTime(TP, seconds);
}

void PlaylistEditor::chooseFile()
{
    // Without a chosen row (index below 0) the preview and the fields keep what they had.
    if (ctx_.fileList.listIndex() < 0) return;
    ctx_.preview.setUrl(ctx_.fileList.chosenPath());
    showDuration();
    txtFileName = ctx_.fileTitle(ctx_.fileList.fileName());
    // The preview may not know the duration yet; the timer fills it in once it does.
    timerGetDuration_->setEnabled(true);
    fieldsChanged();
}

void PlaylistEditor::TP_Change(const QTime& t)
{
    // Re-running chooseFile makes the end time follow the new start time.
    TP = t;
    // The new start time only changes the entry being added; it never touches the output.
    chooseFile();
}

void PlaylistEditor::TimerGetDuration_Timer()
{
    // The preview player knows the duration once it has opened the file.
    if (ctx_.preview.duration() <= 0) return;
    // The old texts are kept so that fieldsChanged only runs when something visible changed, not
    // on every 100 ms tick.
    const QString duration = txtDuration, end = txtEndTime;
    const bool wasEnabled = btnAddEnabled;
    showDuration();
    btnAddEnabled = true;
    if (duration != txtDuration || end != txtEndTime || !wasEnabled) fieldsChanged();
}

void PlaylistEditor::btnAdd_Click()
{
    const QString start = convert::startTimeText(TP);
    // The start-time text is the section name, so two entries cannot share a start time; a
    // duplicate is refused with a message and nothing is written.
    if (ctx_.listPlay.findItem(start)) {
        platform().dialogs().msgBox(start + QStringLiteral(" already allocated as Play Time, please chose a different time"),
                                    MsgButtons::OK, MsgIcon::None, kPlaylist);
        return;
    }
    // An entry needs a programme file: without a chosen file it would name the folder itself.
    if (ctx_.fileList.listIndex() < 0) return;
    IniFile& ini = IniPlaylist();
    ini.Sections().Add(start);
    ini.WriteValue(start, QStringLiteral("FileName"), txtFileName);
    ini.WriteValue(start, QStringLiteral("Duration"), txtDuration);
    ini.WriteValue(start, QStringLiteral("EndTime"), txtEndTime);
    ini.WriteValue(start, QStringLiteral("Path"), ctx_.fileList.chosenPath());
    // The next entry's play time defaults to one second after this one's end: an end of 11:02:05
    // gives 11:02:06. A text that does not parse leaves TP unchanged.
    const QTime next = convert::parseStartTime(AddSecondsToTime(txtEndTime, 1));
    if (next.isValid()) TP = next;
    // Reloading ListPlay shows the new section along with the others.
    LoadPlaylistItems(ctx_);
    fieldsChanged();
}

// Writes ListPlay's rows, in their current order, over the loaded playlist's file. Returns false
// and writes nothing when the name is not a plain file name or no such file exists; otherwise
// returns what SavePlaylist returns.
bool PlaylistEditor::saveLoaded()
{
    // The rows belong to the playlist they were loaded from. A file deleted since is not brought back.
    const QString name = ctx_.loadedPlaylist;
    if (!isPlainFileName(name) || !QFileInfo(playlistFolder() + QLatin1Char('/') + name).isFile()) return false;
    return SavePlaylist(ctx_.listPlay.rows(), name);
}

void PlaylistEditor::move(EntryList::Move how)
{
    ctx_.listPlay.move(how);
    // Each move is saved at once, so the file's section order, which is the play order, follows
    // the list.
    saveLoaded();
}

void PlaylistEditor::cmdRemove_Click()
{
    // row() is null when no row is current; then no question is asked.
    const PlaylistEntry* e = ctx_.listPlay.row(ctx_.listPlay.current());
    if (!e) return;
    const QString start = e->start;
    if (platform().dialogs().msgBox(QStringLiteral("Are You Sure you wnat to Delete this pgogram from playlist?"),
                                    MsgButtons::YesNo, MsgIcon::None, kDelete)
        != MsgAnswer::Yes)
        return;
    IniPlaylist().Sections().Remove(start);
    // Show the playlist the entry was removed from, so the engine goes on with the rest of it.
    loadPlaylist(ctx_.loadedPlaylist);
}

void PlaylistEditor::loadPlaylist(const QString& name)
{
    // Binding comes first: LoadPlaylistItems fills ListPlay from the playlist the context is bound
    // to.
    bindPlaylist(ctx_, name);
    LoadPlaylistItems(ctx_);
    ctx_.setCaption(QStringLiteral("Playlist- ") + ctx_.fileTitle(name));
}

void PlaylistEditor::FilePlaylist_Click()
{
    if (ctx_.filePlaylist.listIndex() < 0) return;
    loadPlaylist(ctx_.filePlaylist.fileName());
}

void PlaylistEditor::btnCreateList_Click()
{
    // A cancelled or empty input leaves only the extension, which the next line refuses.
    const QString name =
        platform().dialogs().inputBox(QStringLiteral("Pleasr enter Playlist name"), kPlaylist, {}) + kPlaylistExt;
    if (name == kPlaylistExt) return;
    // A name with a separator, or "." or "..", is dropped without a message.
    if (!isPlainFileName(name)) return;
    const QString path = playlistFolder() + QLatin1Char('/') + name;
    // An existing playlist is never overwritten.
    if (ctx_.fileExists(path)) {
        platform().dialogs().msgBox(
            QStringLiteral("There is already a playlist with the same name. Please choose a different playlist name."),
            MsgButtons::OK, MsgIcon::None, kPlaylist);
        return;
    }
    // The helper is optional; without it no file is made, but the list and the combo are still
    // read again.
    if (ctx_.helpers.createEmptyFile) ctx_.helpers.createEmptyFile(path);
    ctx_.filePlaylist.refresh();
    LoadPlaylistToCmb();
}

void PlaylistEditor::btnDeletePlaylist_Click()
{
    if (ctx_.filePlaylist.listIndex() < 0) return;
    const QString path = ctx_.filePlaylist.chosenPath();
    if (platform().dialogs().msgBox(QStringLiteral("Are You Sure you wnat to Delete this playlist?"), MsgButtons::YesNo,
                                    MsgIcon::None, kDelete)
        != MsgAnswer::Yes)
        return;
    // Whether or not the removal succeeds, the list and the combo are read again.
    QFile::remove(path);
    ctx_.filePlaylist.refresh();
    LoadPlaylistToCmb();
}

void PlaylistEditor::ThemedButton1_Click()
{
    if (ctx_.filePlaylist.listIndex() < 0) return;
    // Only stores the name; LoadConfig loads it into ListPlay at the next start, and ListPlay does
    // not change now.
    IniSett().WriteValue(kPlaylist, QStringLiteral("LastPlaylist"), ctx_.filePlaylist.fileName());
}

void PlaylistEditor::LoadPlaylistToCmb()
{
    cmbPlaylistItems.clear();
    for (int i = 0; i < ctx_.filePlaylist.listCount(); ++i) {
        const QString n = ctx_.filePlaylist.list(i);
        // Duplicate names are skipped, and the first one keeps its place.
        if (!cmbPlaylistItems.contains(n)) cmbPlaylistItems << n;
    }
    fieldsChanged();
}

} // namespace station::playlist
