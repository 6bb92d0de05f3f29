#include "flash_ad_dialog.h"
#include "core/store/store.h"
#include "listcontrol/mc_listbox.h"
#include "media_library.h"
#include "platform/qt/controls_slider.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace station {

namespace {
QString latin(const char* s) { return QString::fromLatin1(s); }
} // namespace

MovieAdDialog::MovieAdDialog(const MovieAdDialogKind& kind) : kind_(kind)
{
    setObjectName(latin(kind.name));
    setWindowTitle(latin(kind.caption));
    build();
}

MovieAdDialog::~MovieAdDialog() = default;

void MovieAdDialog::build()
{
    resize(640, 420);
    auto heading = [this](const char* text, int x, int y) {
        auto* l = new QLabel(latin(text), this);
        l->move(x, y);
        return l;
    };
    FolderList = medialib::CategoryList(this, [this] { FolderList_Click(); });

    auto* ad = new QGroupBox(QStringLiteral("Flash Ad"), this);
    ad->setGeometry(196, 0, 436, 268);
    auto* kindHeading = new QLabel(latin(kind_.heading), ad);
    kindHeading->move(8, 20);
    auto* previewHeading = new QLabel(QStringLiteral("Preview"), ad);
    previewHeading->move(200, 20);
    previewBox = new QWidget(ad);
    previewBox->setGeometry(200, 38, 228, 160);
    lblFlashFrm = new QLabel(QStringLiteral("Preview"), ad);
    lblFlashFrm->setGeometry(200, 202, 228, 20);

    auto button = [this](QWidget* parent, const char* caption, int x, int y, int w, void (MovieAdDialog::*handler)()) {
        auto* b = new QPushButton(latin(caption), parent);
        b->setGeometry(x, y, w, 26);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    vkCommand3 = button(this, "Add new cetagory", 8, 208, 180, &MovieAdDialog::vkCommand3_Click);
    vkCommand2 = button(this, "Delete cetagory", 8, 238, 180, &MovieAdDialog::vkCommand2_Click);
    btnLoad = button(ad, "&Browse", 8, 44, 180, &MovieAdDialog::btnLoad_Click);
    btnDelete = button(ad, "Delete theame", 8, 74, 180, &MovieAdDialog::btnDelete_Click);

    auto* properties = new QGroupBox(QStringLiteral("Properties"), this);
    properties->setGeometry(8, 272, 624, 140);
    auto slider = [properties](const char* caption, int y) {
        auto* l = new QLabel(latin(caption), properties);
        l->setGeometry(8, y, 100, 22);
        auto* s = new Slider(properties);
        s->setGeometry(112, y, 300, 22);
        s->SetMin(2000);
        s->SetMax(40400);
        return s;
    };
    if (kind_.heightSlider) sldHeight = slider("Logo height", 24);
    SlidWidth = slider("Logo width", 54);
    chkTransparent = new QCheckBox(QStringLiteral("Transparent"), properties);
    chkTransparent->setGeometry(430, 24, 160, 22);
    chkShowLogo = new QCheckBox(QStringLiteral("Show logo"), properties);
    chkShowLogo->setGeometry(430, 54, 160, 22);
    connect(chkShowLogo, &QCheckBox::clicked, this, [this] { chkShowLogo_Click(); });
}

void MovieAdDialog::setRotation(std::unique_ptr<AdRotation> r) { rotation_ = std::move(r); }

QString MovieAdDialog::library() const { return medialib::kindFolder(section()); }

QString MovieAdDialog::storedCategory() const
{
    // Only a category of this library is followed: the stored path names the folder whose ads the rotation walks
    // and, through "Delete theame", deletes.
    const QString stored = IniSett().ReadValue(section(), QStringLiteral("LastPath"), QString());
    if (stored.isEmpty()) return {};
    const QFileInfo fi(QDir::fromNativeSeparators(stored));
    const QString name = fi.fileName();
    if (!medialib::isCategoryName(name)) return {};
    if (QDir::cleanPath(fi.path()) != QDir::cleanPath(library())) return {};
    return library() + QLatin1Char('/') + name;
}

void MovieAdDialog::restoreShowLogo()
{
    const QString v = IniSett().ReadValue(section(), QStringLiteral("ShowLogo"), QString());
    if (v == QLatin1String("1") || v == QLatin1String("0")) chkShowLogo->setChecked(v == QLatin1String("1"));
}

void MovieAdDialog::FolderList_Click()
{
    const QString folder = FolderList->Path() + FolderList->Text();
    File().SetPath(folder);
    IniSett().WriteValue(section(), QStringLiteral("LastPath"), File().Path());
}

void MovieAdDialog::chkShowLogo_Click()
{
    IniSett().WriteValue(section(), QStringLiteral("ShowLogo"),
                         chkShowLogo->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void MovieAdDialog::btnLoad_Click()
{
    medialib::ImportFile(QStringLiteral("Load flash Ad file"), latin(kind_.filter),
                         FolderList->Path() + FolderList->Text());
    File().Refresh();
}

void MovieAdDialog::btnDelete_Click()
{
    if (!medialib::Confirm(QStringLiteral("Are You Sure you wnat to Delete this Ad?"), QStringLiteral("Delete logo")))
        return;
    if (kind_.stopsOnAdDelete) rotation_->setRunning(false);
    // With no ad on air the name is the folder's, which is left alone.
    medialib::DeleteFile(File().Path() + QLatin1Char('/') + File().FileName());
    File().Refresh();
    File().SetPath(library() + QLatin1Char('/') + FolderList->Text());
}

void MovieAdDialog::vkCommand2_Click()
{
    if (!medialib::ConfirmDeleteCategory()) return;
    rotation_->setRunning(false);
    if (FolderList->Text().isEmpty()) return;
    medialib::DeleteCategory(FolderList->Path(), FolderList->Text());
    FolderList->setPath(library());
}

void MovieAdDialog::vkCommand3_Click()
{
    medialib::AddCategory(library());
    FolderList->setPath(library());
}

void MovieAdDialog::Form_Unload(int& cancel)
{
    cancel = 1;
    hide();
}

void MovieAdDialog::closeEvent(QCloseEvent* e)
{
    e->ignore();
    hide();
}

} // namespace station
