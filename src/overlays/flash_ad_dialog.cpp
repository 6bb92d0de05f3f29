#include "flash_ad_dialog.h"
#include "core/store/store.h"
#include "listcontrol/mc_listbox.h"
#include "media_library.h"
#include "platform/appfolder/stored_paths.h"
#include "platform/qt/controls_slider.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cstdio>

namespace station {

namespace {
QString latin(const char* s) { return QString::fromLatin1(s); }

int positionOf(const AdFileList& list, const QString& name)
{
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == name) return i;
    return -1;
}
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

void MovieAdDialog::restoreCategory()
{
    const QString stored = IniSett().ReadValue(section(), QStringLiteral("LastPath"), QString());
    if (stored.isEmpty()) return;
    // Only a category of this library is followed (the list it names is the one "Delete theame" deletes from), so
    // only the category's name is taken from the stored path; "\" separates as "/" does (a path written on Windows).
    const QStringList parts = storedPathParts(stored);
    const QString name = parts.isEmpty() ? QString() : parts.last();
    const QString here = library() + QLatin1Char('/') + name;
    if (medialib::isCategoryName(name) && QFileInfo(here).isDir()) {
        File().SetPath(here);
        return;
    }
    categoryMissing_ = true;
    std::fprintf(stderr,
                 "station: [%s] LastPath \"%s\" names no category of %s; the ad stays off the air until a category "
                 "is chosen in \"%s\"\n",
                 kind_.kind, qUtf8Printable(stored), qUtf8Printable(library()), kind_.caption);
    offAir();
}

void MovieAdDialog::holdOffAirWithoutCategory()
{
    if (categoryMissing_) offAir();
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
    if (categoryMissing_) {
        categoryMissing_ = false;
        backOnAir();
    }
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
    // The ad on air when the button is pressed is the one asked about and the one deleted: the rotation goes on
    // under the open question and may have moved on by the time it is answered.
    const QString folder = File().Path();
    const QString name = File().FileName();
    if (name.isEmpty()) return;   // no ad on air: nothing to delete
    if (!medialib::Confirm(QStringLiteral("Are You Sure you wnat to Delete this Ad?"), QStringLiteral("Delete logo"),
                           name))
        return;
    const QString path = folder + QLatin1Char('/') + name;
    const bool onAir = rotation_->m_Path == path;
    const int at = File().Path() == folder ? positionOf(File(), name) : -1;
    medialib::DeleteFile(path);
    File().Refresh();
    // The rotation follows the category picked in the list, when one is picked.
    const QString category = QDir::cleanPath(library() + QLatin1Char('/') + FolderList->Text());
    if (!FolderList->Text().isEmpty() && category != QDir::cleanPath(File().Path())) File().SetPath(category);
    // The window must not be left with a movie whose file is gone: the next ad comes on at once, or with none to
    // come the window shows nothing until an ad is there.
    if (!onAir) return;
    if (rotation_->running() && File().ListCount() > 0)
        File().SetListIndex(File().Path() == folder && at >= 0 ? at % File().ListCount() : 0);
    else rotation_->takeOff();
}

void MovieAdDialog::vkCommand2_Click()
{
    const QString parent = FolderList->Path(), name = FolderList->Text();
    if (name.isEmpty()) return;
    if (!medialib::ConfirmDeleteCategory(name)) return;
    // The ad on air goes with its category: left on, it would loop on a file that is gone for as long as the
    // station runs.
    const QString folder = QDir::cleanPath(parent + QLatin1Char('/') + name) + QLatin1Char('/');
    const bool onAir = !rotation_->m_Path.isEmpty() && QDir::cleanPath(rotation_->m_Path).startsWith(folder);
    rotation_->setRunning(false);
    if (medialib::DeleteCategory(parent, name) && onAir) rotation_->takeOff();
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
