#include "frmVideoAdSett.h"
#include "ads/video_ad_folders.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/shared/procedures.h"
#include "core/store/store.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "platform/qt/controls_listview.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace station {

using namespace videoad;

namespace {

const QString kVideoAd = QStringLiteral("Video Ad");

MsgAnswer tell(const QString& text, const QString& title = kDefaultMsgTitle,
               MsgButtons buttons = MsgButtons::OK)
{
    return platform().dialogs().msgBox(text, buttons, MsgIcon::None, title);
}

frmPlayer* output() { return Forms::isLoaded<frmPlayer>() ? &Forms::get<frmPlayer>() : nullptr; }

} // namespace

frmVideoAdSett::frmVideoAdSett() = default;

frmVideoAdSett::~frmVideoAdSett()
{
    outputhooks::hooks().videoAdNextAd = nullptr;
    breaks_.reset();
    AdView.reset();
}

void frmVideoAdSett::Form_Load()
{
    buildDesign();
    BreaksContext ctx(platform().clock(), IniSett());
    ctx.output.programme = []() -> MediaPlayer* { return output() ? output()->Player.get() : nullptr; };
    ctx.output.adPlayer = []() -> MediaPlayer* { return output() ? output()->AdPlayer.get() : nullptr; };
    // The layer is shown from the break's start, kept blank by the desktop (nothing of it reaches the screen), and
    // un-blanked once the ad's first picture is there. Shown only then, the layer's window and the ad player's got
    // their real size on the display only as it came up: the player had made that picture in the small window the
    // hidden layer was made with, and the layer stood black until the player drew again at the new size.
    auto lay = [this](bool shown, bool blank) {
        frmPlayer* out = output();
        if (!out || !out->PicVideoAd) return;
        if (blank || !shown) platform().desktop().setBlank(out->PicVideoAd, true);
        out->PicVideoAd->setVisible(shown);
        if (!blank && shown) platform().desktop().setBlank(out->PicVideoAd, false);
        if (shown) watchOutput();
    };
    ctx.output.layLayer = [lay](bool on) { lay(on, true); };
    ctx.output.showLayer = [lay](bool on) { lay(on, false); };
    ctx.output.holdProgramme = [](bool on) {
        if (frmPlayer* out = output()) out->holdProgramme(on);
    };
    ctx.videoPath = [](const QString& ad) { return adVideoPath(ad); };
    breaks_ = std::make_unique<VideoAdBreaks>(std::move(ctx));
    breaks_->onRemainingChanged = [this] { showRemaining(); };
    breaks_->onSelectRow = [this](int row) { ListAd->SetSelectedItem(row); };
    wireHandlers();

    outputhooks::hooks().videoAdNextAd = [] {
        if (Forms::isLoaded<frmVideoAdSett>()) Forms::get<frmVideoAdSett>().NextAd();
    };

    OpenSettings();
    LoadSett();
}

void frmVideoAdSett::wireHandlers()
{
    ListAd->ItemClick = [this](int) { ListAd_Click(); };
    connect(CmbAdplay, &QComboBox::activated, this, [this] { CmbAdplay_Click(); });
    connect(CmbBreak, &QComboBox::activated, this, [this] { CmbBreak_Click(); });
    // A number typed into the ads-per-break box counts from the next ad on, without being stored.
    connect(CmbAdplay, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!mirroring_) breaks_->setAdsPerBreakText(text);
    });
    connect(vkCommand1, &QPushButton::clicked, this, [this] { vkCommand1_Click(); });
    connect(vkCommand2, &QPushButton::clicked, this, [this] { vkCommand2_Click(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDelete_Click(); });
}

// While a break runs, the output window going away takes the ad player and its end reports with it: the break
// ends then, instead of holding the countdown off for good.
void frmVideoAdSett::watchOutput()
{
    frmPlayer* out = output();
    if (!out || watchedOutput_ == out) return;
    watchedOutput_ = out;
    connect(out, &QObject::destroyed, this, [this] { breaks_->outputGone(); });
}

void frmVideoAdSett::Form_Unload(int& cancel)
{
    cancel = 1;
    stopPreview();
    hide();
}

void frmVideoAdSett::closeEvent(QCloseEvent* e)
{
    e->ignore();
    stopPreview();
    hide();
}

// The preview plays through the station's sound: it ends with the dialog.
void frmVideoAdSett::stopPreview()
{
    if (AdView) AdView->stop();
}

void frmVideoAdSett::showRemaining() { txtAdTime->setText(QString::number(breaks_->remaining())); }

void frmVideoAdSett::LoadSett()
{
    LoadVideoAdList(adFolder() + QLatin1Char('/'), *ListAd);
    QStringList ads;
    for (int i = 1; i <= ListAd->Count(); ++i) ads << ListAd->Text(i);
    breaks_->LoadSett(ads);

    // The boxes' lists are refilled; their texts stay the stored ones.
    mirroring_ = true;
    CmbAdplay->clear();
    for (int i = 1; i <= breaks_->AdCount; ++i) CmbAdplay->addItem(QString::number(i));
    CmbAdplay->setEditText(breaks_->adsPerBreakText());
    CmbBreak->clear();
    for (int i = 1; i <= 999; ++i) CmbBreak->addItem(QString::number(i));
    CmbBreak->setEditText(breaks_->intervalText());
    mirroring_ = false;
    showRemaining();
}

void frmVideoAdSett::ListAd_Click()
{
    const int row = ListAd->SelectedItem();
    if (row < 1) return;
    const QString path = adVideoPath(ListAd->Text(row));
    if (!path.isEmpty()) AdView->setUrl(path);
}

void frmVideoAdSett::CmbAdplay_Click() { breaks_->chooseAdsPerBreak(CmbAdplay->currentText()); }

void frmVideoAdSett::CmbBreak_Click() { breaks_->chooseInterval(CmbBreak->currentText()); }

void frmVideoAdSett::vkCommand1_Click()
{
    const QString ext = IniSett().ReadValue(QStringLiteral("Settings"), QStringLiteral("Ext"));
    const QString chosen =
        platform().dialogs().fileOpen(QStringLiteral("Load Ad's header file"), QStringLiteral("Video Ad file|") + ext);
    if (chosen.isEmpty()) return;
    AdSourcePath = chosen;
    const QString name = shared::GetFileName(chosen);
    txtAdName->setText(shared::FileTitle(name));
    txtFileName->setText(name);
    AdView->setUrl(AdSourcePath);
}

bool frmVideoAdSett::WriteAdInfo()
{
    OpenVideoAdInfo(txtAdName->text());
    IniFile& ini = IniVideoAd();
    const QString section = QStringLiteral("AdInfo");
    bool ok = ini.WriteValue(section, QStringLiteral("FileName"), txtFileName->text());
    ok = ini.WriteValue(section, QStringLiteral("Company"), txtCompany->text()) && ok;
    ok = ini.WriteValue(section, QStringLiteral("Address"), txtAddress->text()) && ok;
    return ok;
}

void frmVideoAdSett::vkCommand2_Click()
{
    const QString name = txtAdName->text();
    if (const QString problem = adNameProblem(name); !problem.isEmpty()) {
        tell(problem, kVideoAd);
        txtAdName->setFocus();
        return;
    }
    const QString file = txtFileName->text();
    if (!adNameProblem(file).isEmpty()) {
        tell(QStringLiteral("Please select a video ad file"), kVideoAd);
        vkCommand1_Click();
        return;
    }
    if (CreateVideoAdFolder(name)) {
        tell(QStringLiteral("The Ad's name Already exists. Please enter a different name"));
        txtAdName->setFocus();
        return;
    }
    const QString folder = adFolder() + QLatin1Char('/') + name;
    if (!copyAdFile(AdSourcePath, folder + QLatin1Char('/') + file) || !WriteAdInfo()) {
        // No half-made ad stays behind to be played as a broken one.
        shared::DeleteFolder(folder);
        tell(QStringLiteral("The video file could not be copied into the ad's folder. The Ad has not been saved."),
             kVideoAd);
        return;
    }
    tell(QStringLiteral("Video Ad hasbeen loaded successfully"));
    LoadSett();
}

void frmVideoAdSett::btnDelete_Click()
{
    // Without a selected ad there is nothing to delete (the folder of every ad must not be taken for it).
    const int row = ListAd->SelectedItem();
    const QString name = row > 0 ? ListAd->Text(row) : QString();
    if (!adNameProblem(name).isEmpty()) return;
    // The ad selected at the press is named and deleted, whatever the list does while the question is open.
    if (tell(shared::NamedQuestion(QStringLiteral("Are You Sure you wnat to Delete this Video Ad?"), name),
             QStringLiteral("DELETE"), MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    AdView->stop();
    shared::DeleteFolder(adFolder() + QLatin1Char('/') + name);
    LoadSett();
}

} // namespace station
