/*
 * Builds the logo, clock and sticker settings dialogs as one OverlaySettDialog driven by an
 * OverlayDialogKind table; each subclass only passes its table and unloads its own form on close.
 * Form_Load restores the sliders and check box with loading_ set, then points both lists at the
 * kind folder. Picking a category re-roots FileList, and picking a file previews it; the set
 * button stores the path and hands the movie to the overlay window reached through
 * kind_.overlay(). Slider changes write Settings.ini and resize that window, while import and
 * delete work in the selected category through medialib and then re-read the lists.
 */
#include "overlay_sett.h"
#include "core/convert/convert.h"
#include "core/shared/screen.h"
#include "core/store/store.h"
#include "listcontrol/mc_listbox.h"
#include "mdlFlash.h"
#include "media_library.h"
#include "overlay_window.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "platform/qt/controls_slider.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <limits>

namespace station {

namespace {

QString latin(const char* s) { return QString::fromLatin1(s); }

// Fields follow OverlayDialogKind in order. The tables live for the whole program, which matters
// because each dialog keeps only a reference to its table.
const OverlayDialogKind kLogoDialog{
    "frmLogoSett", "Logo settings", "Logo", "Logo", "logo", "Logo", "Logo", "Set as logo", "Delete logo",
    "Are You Sure you wnat to Delete this Logo?", "Delete logo", "Logofile|*.swf;*.jpg", "Logo height", "Logo width",
    false, [] () -> OverlayWindow& { return Forms::get<FrmLogoShow>(); }};
const OverlayDialogKind kClockDialog{
    "frmClockSett", "Clock settings", "Clock", "Clock", "Clock", "Clock", "Clock", "Set as clock", "Delete theame",
    "Are You Sure you wnat to Delete this Logo?", "Delete logo", "Clock file|*.swf;", "Clock height", "Clock width",
    true, [] () -> OverlayWindow& { return Forms::get<frmClockShow>(); }};
const OverlayDialogKind kStikerDialog{
    "frmStikerSett", "Stiker setttings", "Stiker", "Logo", "stiker", "stiker", "Stiker", "Set as stiker",
    "Delete stiker", "Are You Sure you wnat to Delete this stiker?", "Delete stiker", "stikerfile|*.swf;*.jpg",
    "Logo height", "Logo width", false, [] () -> OverlayWindow& { return Forms::get<frmStikerShow>(); }};

} // namespace

frmLogoSett::frmLogoSett() : OverlaySettDialog(kLogoDialog) {}
frmClockSett::frmClockSett() : OverlaySettDialog(kClockDialog) {}
frmStikerSett::frmStikerSett() : OverlaySettDialog(kStikerDialog) {}
void frmLogoSett::unloadSelf() { Forms::unload<frmLogoSett>(); }
void frmClockSett::unloadSelf() { Forms::unload<frmClockSett>(); }
void frmStikerSett::unloadSelf() { Forms::unload<frmStikerSett>(); }

// build() runs in the constructor, so every control exists before Form_Load or any handler is
// called.
OverlaySettDialog::OverlaySettDialog(const OverlayDialogKind& kind) : kind_(kind)
{
    setObjectName(latin(kind.name));
    setWindowTitle(latin(kind.caption));
    build();
}

OverlaySettDialog::~OverlaySettDialog() = default;

void OverlaySettDialog::build()
{
    resize(640, 420);
    auto heading = [this](const char* text, int x, int y) {
        auto* l = new QLabel(latin(text), this);
        l->move(x, y);
        return l;
    };
    FolderList = medialib::CategoryList(this, [this] { FolderList_Click(); });

    heading("Clock Themes", 196, 4);
    FileList = new McListBox(this);
    FileList->InitProperties();
    FileList->setMode(3);
    // The clock lists only .swf files, the other kinds every file.
    FileList->setFilter(kind_.isClock ? QStringLiteral("*.swf") : QStringLiteral("*.*"));
    FileList->setGeometry(196, 22, 200, 180);
    FileList->Click = [this] { FileList_Click(); };

    heading("Preview", 404, 4);
    auto* previewBox = new QWidget(this);
    previewBox->setGeometry(404, 22, 228, 180);
    // The preview is parented to previewBox, and its view, when the platform gives one, fills that
    // box. Looping and playing are set once here; FileList_Click only changes the movie.
    FlashPreview = platform().createMovie(previewBox);
    FlashPreview->setWindowMode(MovieControl::WindowMode::Transparent);
    FlashPreview->setScaleMode(MovieControl::ScaleMode::ShowAll);
    FlashPreview->setLoop(true);
    FlashPreview->play();
    if (QWidget* v = FlashPreview->view()) v->setGeometry(previewBox->rect());

    auto button = [this](const char* caption, int x, int y, int w, void (OverlaySettDialog::*handler)()) {
        auto* b = new QPushButton(latin(caption), this);
        b->setGeometry(x, y, w, 26);
        // Each button calls its handler through a member-function pointer, so the three dialogs
        // share one wiring.
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    vkCommand3 = button("Add new cetagory", 8, 208, 180, &OverlaySettDialog::vkCommand3_Click);
    vkCommand2 = button("Delete cetagory", 8, 238, 180, &OverlaySettDialog::vkCommand2_Click);
    btnLoad = button("&Browse", 196, 208, 200, &OverlaySettDialog::btnLoad_Click);
    btnDelete = button(kind_.deleteCaption, 196, 238, 200, &OverlaySettDialog::btnDelete_Click);
    SetButton = button(kind_.setCaption, 404, 208, 228, &OverlaySettDialog::SetButton_Click);
    SetButton->setObjectName(kind_.isClock ? QStringLiteral("btnSetAsClock") : QStringLiteral("BtnSetLogo"));
    if (kind_.isClock) {
        // Offered as the dialog carries it; it has no action.
        btnCreateList = new QPushButton(QStringLiteral("Add playlist"), this);
        btnCreateList->setGeometry(404, 238, 228, 26);
    }

    auto* property = new QGroupBox(QStringLiteral("Property"), this);
    property->setGeometry(8, 272, 624, 140);
    auto* frame = new QGroupBox(latin(kind_.frameCaption), property);
    frame->setGeometry(8, 20, 608, 112);
    auto slider = [frame](const char* caption, int y) {
        auto* l = new QLabel(latin(caption), frame);
        l->setGeometry(8, y, 100, 22);
        auto* s = new Slider(frame);
        s->setGeometry(112, y, 300, 22);
        // This is only the starting range: the first change through sliderChanged resets it to
        // 1000 up to the screen's size.
        s->SetMin(2000);
        s->SetMax(40400);
        return s;
    };
    sldHeight = slider(kind_.heightCaption, 20);
    SlidWidth = slider(kind_.widthCaption, 50);
    sldHeight->Change = [this] { sldHeight_Change(); };
    SlidWidth->Change = [this] { SlidWidth_Change(); };
    chkTransparent = new QCheckBox(QStringLiteral("Transparent"), frame);
    chkTransparent->setGeometry(430, 20, 160, 22);
    connect(chkTransparent, &QCheckBox::clicked, this, [this] { chkTransparent_Click(); });
    chkShowLogo = new QCheckBox(QStringLiteral("Show logo"), frame);
    chkShowLogo->setGeometry(430, 50, 160, 22);
    connect(chkShowLogo, &QCheckBox::clicked, this, [this] { chkShowLogo_Click(); });
}

QString OverlaySettDialog::library() const { return medialib::kindFolder(latin(kind_.kind)); }

// Path and Text are joined with no separator added; with no category picked, Text is empty and the
// result is FolderList's own path.
QString OverlaySettDialog::categoryFolder() const { return FolderList->Path() + FolderList->Text(); }

void OverlaySettDialog::Form_Load()
{
    // The store is opened before anything is read from it.
    OpenSettings();
    LoadSett();
    FolderList->setPath(library());
    FileList->setPath(library());
}

// Setting the sliders here does not run their Change: that would load the overlay window (hidden) only because its
// dialog was opened, and rewrite the same values.
void OverlaySettDialog::LoadSett()
{
    // loading_ is cleared again afterwards, so every later change, whether from the operator or
    // from code, writes and resizes.
    loading_ = true;
    const QString section = latin(kind_.loadSection);
    medialib::restoreSlider(*sldHeight, section, QStringLiteral("Height"));
    medialib::restoreSlider(*SlidWidth, section, QStringLiteral("Width"));
    if (kind_.isClock) {
        const auto v = convert::wholeNumber(IniSett().ReadValue(section, QStringLiteral("ShowLogo"), QString()));
        // Only a stored 0 or 1 changes the box; any other value leaves it as built, unchecked.
        if (v && (*v == 0 || *v == 1)) chkShowLogo->setChecked(*v == 1);
    }
    loading_ = false;
}

void OverlaySettDialog::FolderList_Click() { FileList->setPath(categoryFolder()); }

void OverlaySettDialog::FileList_Click()
{
    // m_Path remembers the picked file for the set button; the preview gets the same path.
    m_Path = FileList->Path() + FileList->Text();
    FlashPreview->setMovie(m_Path);
}

// The overlay takes the new movie as its own load does (its see-through cut follows the new movie's frame rate),
// but keeps the transparency the operator gave it.
void OverlaySettDialog::SetButton_Click()
{
    // The clock re-reads the list's current entry, while the others use the file last clicked; if
    // none was clicked, m_Path is empty and "" is written.
    if (kind_.isClock) m_Path = FileList->Path() + FileList->Text();
    IniSett().WriteValue(latin(kind_.pathSection), QStringLiteral("Path"), m_Path);
    // Referencing overlay() loads the overlay window if it is not loaded.
    OverlayWindow& w = kind_.overlay();
    mdlFlash::ChangeFlashMovie(*w.Flash, m_Path, &w);
}

// The state is applied to the overlay directly and is not written to Settings.ini.
void OverlaySettDialog::chkTransparent_Click() { mdlFlash::MakeTransparent(&kind_.overlay(), chkTransparent->isChecked()); }

void OverlaySettDialog::chkShowLogo_Click()
{
    // Only the clock stores ShowLogo; in the other dialogs clicking the box does nothing.
    if (!kind_.isClock) return;
    IniSett().WriteValue(QStringLiteral("Clock"), QStringLiteral("ShowLogo"),
                         convert::checkText(chkShowLogo->isChecked()));
}

void OverlaySettDialog::sldHeight_Change() { sliderChanged(true); }
void OverlaySettDialog::SlidWidth_Change() { sliderChanged(false); }

void OverlaySettDialog::sliderChanged(bool height)
{
    if (loading_) return;
    Slider* s = height ? sldHeight : SlidWidth;
    // The range follows the screen: the slider's maximum is the screen's size in twips.
    s->SetMax(int(convert::roundHalfEven(height ? shared::ScreenHeight() : shared::ScreenWidth())));
    s->SetMin(1000);
    IniSett().WriteValue(latin(kind_.sizeSection), height ? QStringLiteral("Height") : QStringLiteral("Width"),
                         QString::number(s->Value()));
    // The window takes 16-bit sizes: a value beyond them leaves the window as it is (the key is written all the same).
    const int h = sldHeight->Value(), w = SlidWidth->Value();
    constexpr int kMax = std::numeric_limits<qint16>::max(), kMin = std::numeric_limits<qint16>::min();
    // A 2560-pixel-wide screen at 15 twips per pixel allows 38400, above qint16's 32767, so such a
    // width is stored but not applied.
    if (h > kMax || w > kMax || h < kMin || w < kMin) return;
    // SetSize takes its sizes by non-const reference, so local copies are passed.
    qint16 hh = qint16(h), ww = qint16(w);
    kind_.overlay().SetSize(hh, ww);
}

void OverlaySettDialog::btnLoad_Click()
{
    // The category is fixed before the file picker opens.
    const QString folder = categoryFolder();
    if (medialib::ImportFile(QStringLiteral("Load Ad's header file"), latin(kind_.filter), folder).isEmpty()) return;
    // As in btnDelete_Click, the path is given without its closing "/", which makes the list read
    // the folder again and show the new file.
    FileList->setPath(folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder);
}

void OverlaySettDialog::btnDelete_Click()
{
    // The file selected at the press is the one asked about and deleted, whatever the lists do meanwhile.
    const QString name = FileList->Text();
    if (name.isEmpty()) return;
    const QString path = FileList->Path() + name;
    if (!medialib::Confirm(latin(kind_.deleteQuestion), latin(kind_.deleteTitle), name)) return;
    medialib::DeleteFile(path);
    FileList->Refresh();
    // Without its closing "/" the folder differs from the list's own, so the list reads it again.
    QString folder = library() + QLatin1Char('/') + FolderList->Text();
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    FileList->setPath(folder);
}

void OverlaySettDialog::vkCommand3_Click()
{
    // AddCategory's result is not checked: the folder list is read again whether or not a folder
    // was made.
    medialib::AddCategory(library());
    FolderList->setPath(library());
}

void OverlaySettDialog::vkCommand2_Click()
{
    // Parent and name are read before the question, so the category asked about is the one
    // deleted.
    const QString parent = FolderList->Path(), name = FolderList->Text();
    // With no category selected, nothing is asked or deleted.
    if (name.isEmpty()) return;
    if (!medialib::ConfirmDeleteCategory(name)) return;
    medialib::DeleteCategory(parent, name);
    FolderList->setPath(library());
}

void OverlaySettDialog::closeEvent(QCloseEvent* e)
{
    // The close goes ahead, and the form is unloaded through the subclass's own Forms::unload
    // call.
    e->accept();
    unloadSelf();
}

} // namespace station
