/*
 * The playlist manager's window. Form_Load builds the controls, wraps the three file list boxes as
 * FileListings, gives the new PlaylistManager its output and helper callbacks, then wires both
 * directions and fills the output hooks. The show functions copy manager state into the controls;
 * control signals and takeSelection pass the operator's actions back. mirroring_ is set while one
 * side writes, so the signals that writing causes do not feed the change back. The window is
 * hidden rather than unloaded, and the destructor empties the hooks.
 */
#include "frmPlaylist.h"
#include "core/convert/convert.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/shared/form_extender.h"
#include "core/shared/procedures.h"
#include "platform/appfolder/stored_paths.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace station {

using namespace playlist;

namespace {

// A file list box as the engine sees it.
class FileListBoxListing : public FileListing {
public:
    // Holds a reference: the box must outlive the listing, which Form_Load makes from controls
    // that buildDesign created.
    explicit FileListBoxListing(FileListBox& box) : box_(box) {}
    QString path() const override { return box_.Path(); }
    void setPath(const QString& folder) override { box_.SetPath(folder); }
    void setPattern(const QString& pattern) override { box_.SetPattern(pattern); }
    void refresh() override { box_.Refresh(); }
    int listCount() const override { return box_.ListCount(); }
    QString list(int index) const override { return box_.List(index); }
    int listIndex() const override { return box_.ListIndex(); }
    void setListIndex(int index) override { box_.SetListIndex(index); }

private:
    FileListBox& box_;
};

} // namespace

frmPlaylist::frmPlaylist() = default;

frmPlaylist::~frmPlaylist()
{
    // Emptied hooks do nothing, so the output window can still call them once this window is gone.
    auto& h = outputhooks::hooks();
    h.playNext = nullptr;
    h.oneAfterAnother = nullptr;
    h.startPositionTimer = nullptr;
    h.setSliderMax = nullptr;
    manager_.reset();   // its timers and lists go before the controls they mirror into
}

void frmPlaylist::Form_Load()
{
    // Must run first: the listings and the context take references to FileList, FilePlaylist,
    // FileQuick and Player.
    buildDesign();
    fileListing_ = std::make_unique<FileListBoxListing>(*FileList);
    playlistListing_ = std::make_unique<FileListBoxListing>(*FilePlaylist);
    quickListing_ = std::make_unique<FileListBoxListing>(*FileQuick);

    Clock& clock = platform().clock();
    ManagerContext ctx(clock, *fileListing_, *playlistListing_, *quickListing_, *Player);
    ctx.output.mainPlay = [](const QString& path, double start) { Forms::get<frmPlayer>().MainPlay(path, start); };
    // Gives nullptr while the output window is not loaded.
    ctx.output.player = []() -> MediaPlayer* {
        return Forms::isLoaded<frmPlayer>() ? Forms::get<frmPlayer>().Player.get() : nullptr;
    };
    ctx.helpers.fileExists = [](const QString& p) { return shared::FileExists(p); };
    ctx.helpers.fileTitle = [](const QString& n) { return shared::FileTitle(n); };
    ctx.helpers.randomNumber = [](int first, int count) { return shared::RandomNumber(first, count); };
    ctx.helpers.createEmptyFile = [](const QString& p) { return shared::CreateEmptyFile(p); };
    ctx.helpers.movedPath = [](const QString& p, bool folder) { return movedStationPath(p, folder); };
    ctx.dialogs = &platform().dialogs();
    // The context is moved into the manager; from here on it is reached as manager_->ctx.
    manager_ = std::make_unique<PlaylistManager>(std::move(ctx));
    manager_->editor.owner = this;

    // Handlers are wired before manager_->load, so the rows, options and fields it loads reach the
    // controls.
    wireHandlers();
    // A 1000 ms timer drives the clock in the title bar and in lblTime.
    Timer1 = clock.makeTimer(1000, [this] { Timer1_Timer(); }, true);

    // The output window reaches the manager through its hooks.
    auto& h = outputhooks::hooks();
    // Each hook finds the window through Forms instead of capturing this, and does nothing, or
    // gives false, when the window is not loaded.
    h.playNext = [] {
        if (Forms::isLoaded<frmPlaylist>()) Forms::get<frmPlaylist>().PlayNext();
    };
    h.oneAfterAnother = [] {
        return Forms::isLoaded<frmPlaylist>() && Forms::get<frmPlaylist>().chkOneAfterAnother->isChecked();
    };
    h.startPositionTimer = [] {
        if (Forms::isLoaded<frmPlaylist>()) Forms::get<frmPlaylist>().manager().engine.startPositionTimer();
    };
    h.setSliderMax = [](int max) {
        if (Forms::isLoaded<frmPlaylist>()) Forms::get<frmPlaylist>().SldPlayer->SetMax(max);
    };

    win = std::make_unique<FormExtender>(this, QStringLiteral("frmPlaylist"));
    win->SetRecordFile(platform().path(QStringLiteral("Window.ini")));
    manager_->load();
}

void frmPlaylist::Form_Unload(int& cancel)
{
    // Unloading is refused and the window only hidden, so the manager and the hooks stay live.
    cancel = 1;
    hide();
}

void frmPlaylist::closeEvent(QCloseEvent* e)
{
    // Closing the window also hides it instead of closing it.
    e->ignore();
    hide();
}

void frmPlaylist::PlayNext() { manager_->PlayNext(); }
void frmPlaylist::LoadConfig() { manager_->LoadConfig(); }
void frmPlaylist::LoadPlaylistToCmb() { manager_->editor.LoadPlaylistToCmb(); }

QCheckBox* frmPlaylist::optionBox(Option o) const
{
    switch (o) {
    case Option::Preview: return chkPreview;
    case Option::Time: return chkTime;
    case Option::DaySchedule: return chkDaySchedule;
    case Option::LastPlay: return chkLastPlay;
    case Option::FolderPlay: return chkFolderPlay;
    case Option::RandomPlay: return chkRendomPlay;
    case Option::OneAfterAnother: return chkOneAfterAnother;
    case Option::QuickPlay: return ChkQuickPlay;
    }
    // Reached only for a value outside the listed options.
    return nullptr;
}

void frmPlaylist::wireHandlers()
{
    PlaylistManager& m = *manager_;
    ManagerContext& ctx = m.ctx;
    PlaylistEditor& ed = m.editor;

    // The manager's state shown in the controls.
    ctx.listPlay.onRowsChanged = [this] { showRows(); };
    ctx.listPlay.onSelectionChanged = [this] { showSelection(); };
    ctx.onCaptionChanged = [this] { fraPlaylist->setTitle(manager_->ctx.playlistCaption); };
    ctx.onOptionsChanged = [this] { showOptions(); };
    ed.onFieldsChanged = [this] { showFields(); };
    m.daySchedule.onRowsChanged = [this] { showSchedules(); };
    // mirroring_ keeps the itemSelectionChanged handler below from writing the row back into
    // daySchedule.selected.
    m.daySchedule.onSelectionChanged = [this] {
        const int row = manager_->daySchedule.selected;
        mirroring_ = true;
        ListSchedule->SetSelectedItem(row);
        ListSchedule->EnsureVisible(row);
        mirroring_ = false;
    };
    m.daySchedule.focusPlaylistCombo = [this] { cmbPlaylist->setFocus(); };
    m.daySchedule.focusList = [this] { ListSchedule->setFocus(); };
    ctx.listPlay.onTakeFocus = [this] { ListPlay->setFocus(); };
    m.timeSchedule.onLamp = [this](const QColor& c) { setLamp(c); };
    m.engine.onSlider = [this](int max, int value) {
        SldPlayer->SetMax(max);
        SldPlayer->SetValue(value);
    };
    m.onConfigLoaded = [this] {
        dpSDate->SetValue(manager_->dpSDate);
        dpSTime->SetValue(manager_->dpSTime);
    };

    // The operator's actions handed to the manager.
    FileList->Click = [this] { manager_->FileList_Click(); };
    FilePlaylist->Click = [this] { manager_->editor.FilePlaylist_Click(); };
    FileQuick->Click = [this] { manager_->engine.FileQuick_Click(); };
    // The selection is taken first, so ListPlay_Click sees the clicked row as the current one.
    ListPlay->ItemClick = [this](int) {
        takeSelection();
        manager_->engine.ListPlay_Click();
    };
    // Also fires while showRows or showSelection rebuild the list; takeSelection returns at once
    // then, because mirroring_ is set.
    QObject::connect(ListPlay, &QTreeWidget::itemSelectionChanged, this, [this] { takeSelection(); });
    QObject::connect(ListSchedule, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!mirroring_) manager_->daySchedule.selected = ListSchedule->SelectedItem();
    });
    SldPlayer->MouseUp = [this] { manager_->engine.SldPlayer_MouseUp(SldPlayer->Value()); };
    TP->Change = [this] { manager_->editor.TP_Change(TP->Value()); };
    // textEdited fires only for the operator's typing, not for setText, so showFields writing
    // these fields does not feed back.
    QObject::connect(txtFileName, &QLineEdit::textEdited, this, [this](const QString& t) { manager_->editor.txtFileName = t; });
    QObject::connect(txtDuration, &QLineEdit::textEdited, this, [this](const QString& t) { manager_->editor.txtDuration = t; });
    QObject::connect(txtEndTime, &QLineEdit::textEdited, this, [this](const QString& t) { manager_->editor.txtEndTime = t; });

    // clicked is not emitted by setChecked, so showOptions ticking the boxes does not call
    // setOption back.
    for (Option o : {Option::Preview, Option::Time, Option::DaySchedule, Option::LastPlay, Option::FolderPlay,
                     Option::RandomPlay, Option::OneAfterAnother, Option::QuickPlay})
        QObject::connect(optionBox(o), &QCheckBox::clicked, this, [this, o](bool on) { manager_->setOption(o, on); });

    // Connected with this as context, so each connection ends when the window goes.
    auto onClick = [this](QPushButton* b, std::function<void()> f) { QObject::connect(b, &QPushButton::clicked, this, f); };
    onClick(btnBrows, [this] { manager_->editor.btnBrows_Click(); });
    onClick(btnAdd, [this] { manager_->editor.btnAdd_Click(); });
    onClick(btnCreateList, [this] { manager_->editor.btnCreateList_Click(); });
    onClick(btnDeletePlaylist, [this] { manager_->editor.btnDeletePlaylist_Click(); });
    onClick(ThemedButton1, [this] { manager_->editor.ThemedButton1_Click(); });
    onClick(btnUp, [this] { manager_->editor.move(EntryList::Move::Up); });
    onClick(btnDown, [this] { manager_->editor.move(EntryList::Move::Down); });
    onClick(btnMostUp, [this] { manager_->editor.move(EntryList::Move::Top); });
    onClick(btnMostDown, [this] { manager_->editor.move(EntryList::Move::Bottom); });
    onClick(cmdRemove, [this] { manager_->editor.cmdRemove_Click(); });
    onClick(vkCommand2, [this] {
        // The date, time and playlist name are read from the controls at the moment of the click.
        manager_->daySchedule.addSchedule(dpSDate->Value(), dpSTime->Value(), cmbPlaylist->currentText());
    });
    onClick(vkCommand3, [this] { manager_->daySchedule.removeSchedule(); });
    onClick(btnLoadFolder, [this] { manager_->editor.btnLoadFolder_Click(); });
    onClick(Command3, [this] { manager_->engine.PlayNextQuick(); });
}

void frmPlaylist::Timer1_Timer()
{
    const QString now = convert::timeText(platform().clock().now().time());
    setWindowTitle(QStringLiteral("Playlist- ") + now);
    lblTime->setText(now);
}

void frmPlaylist::showRows()
{
    // Updates are off during the rebuild so the list does not repaint for each row, and mirroring_
    // stops its selection signals from pushing a part-built selection into the manager.
    mirroring_ = true;
    ListPlay->setUpdatesEnabled(false);
    ListPlay->Clear();
    for (const PlaylistEntry& r : manager_->ctx.listPlay.rows())
        ListPlay->Add(r.start, {r.duration, r.endTime, r.fileName, r.path}, 1);
    ListPlay->setUpdatesEnabled(true);
    mirroring_ = false;
    // Called after mirroring_ is cleared, since showSelection returns at once while it is set.
    showSelection();
}

void frmPlaylist::showSelection()
{
    // Returns while the window itself is pushing a selection into the manager, so that selection
    // is not copied back over the list.
    if (mirroring_) return;
    const EntryList& l = manager_->ctx.listPlay;
    mirroring_ = true;
    ListPlay->clearSelection();
    const int current = l.current();
    for (int n : l.selectedNumbers())
        if (n != current) ListPlay->SetSelected(n, true);
    // The current row is marked after the others and scrolled into view; 0 means none.
    if (current > 0) {
        ListPlay->SetSelected(current, true);
        ListPlay->EnsureVisible(current);
    }
    mirroring_ = false;
}

void frmPlaylist::takeSelection()
{
    if (mirroring_) return;
    const QList<int> rows = ListPlay->SelectedItems();
    mirroring_ = true;
    // The setSelection call raises onSelectionChanged, which reaches showSelection; mirroring_
    // makes that call return without rewriting the list.
    manager_->ctx.listPlay.setSelection(std::vector<int>(rows.begin(), rows.end()), ListPlay->SelectedItem());
    mirroring_ = false;
}

void frmPlaylist::showSchedules()
{
    mirroring_ = true;
    ListSchedule->Clear();
    for (const ScheduleRow& r : manager_->daySchedule.rows()) ListSchedule->Add(r.key, {r.playlist});
    mirroring_ = false;
}

void frmPlaylist::showFields()
{
    const PlaylistEditor& ed = manager_->editor;
    mirroring_ = true;
    auto show = [](QLineEdit* e, const QString& t) {
        // Text is set only when it differs, since setText also moves the cursor of a field being
        // edited.
        if (e->text() != t) e->setText(t);
    };
    show(txtPath, ed.txtPath);
    show(txtFileName, ed.txtFileName);
    show(txtDuration, ed.txtDuration);
    show(txtEndTime, ed.txtEndTime);
    if (TP->Value() != ed.TP) TP->SetValue(ed.TP);
    btnAdd->setEnabled(ed.btnAddEnabled);
    QStringList items;
    for (int i = 0; i < cmbPlaylist->count(); ++i) items << cmbPlaylist->itemText(i);
    // The combo is rebuilt only when its items differ, and the typed text is put back after clear
    // empties it.
    if (items != ed.cmbPlaylistItems) {
        const QString text = cmbPlaylist->currentText();
        cmbPlaylist->clear();
        cmbPlaylist->addItems(ed.cmbPlaylistItems);
        cmbPlaylist->setEditText(text);
    }
    mirroring_ = false;
}

void frmPlaylist::showOptions()
{
    const Options& o = manager_->ctx.options;
    for (Option k : {Option::Preview, Option::Time, Option::DaySchedule, Option::LastPlay, Option::FolderPlay,
                     Option::RandomPlay, Option::OneAfterAnother, Option::QuickPlay})
        optionBox(k)->setChecked(o[k]);
}

void frmPlaylist::setLamp(const QColor& c)
{
    // The lamp is PicTimeOn's Window palette colour.
    QPalette p = PicTimeOn->palette();
    p.setColor(QPalette::Window, c);
    PicTimeOn->setPalette(p);
}

} // namespace station
