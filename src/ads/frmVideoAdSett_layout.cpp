// The design of the video-ad settings: every control with its caption, place and size (twips).
#include "frmVideoAdSett.h"
#include "core/output/twips_geometry.h"
#include "platform/platform.h"
#include "platform/qt/controls_listview.h"
#include "platform/twips.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace station {

namespace {

using tw::label;
using tw::place;

// Makes an editable combo box 900 by 315 twips at left, top in parent. With NoInsert, typed text
// stays in the edit field and is never added to the drop-down list. The edit text starts as "000".
QComboBox* combo(QWidget* parent, double left, double top)
{
    auto* c = place(new QComboBox(parent), left, top, 900, 315);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setEditText(QStringLiteral("000"));
    return c;
}

} // namespace

void frmVideoAdSett::buildDesign()
{
    setObjectName(QStringLiteral("frmVideoAdSett"));
    setWindowTitle(QStringLiteral("Video Ad settinhs"));
    // Each axis is converted with its own twips-per-pixel. At 15 twips a pixel this is 745 by 489
    // pixels.
    setFixedSize(twipsToPixels(11175, tw::perPixelX()), twipsToPixels(7335, tw::perPixelY()));

    fraList = place(new QGroupBox(QStringLiteral("Video ad list"), this), 120, 60, 6375, 4215);
    // Child positions are relative to their group box. The three 2000-twip columns (6000 in all)
    // fit inside the list's 6135 width.
    ListAd = place(new ListView(fraList), 120, 300, 6135, 3255);
    ListAd->AddColumn(QStringLiteral("Ad Name"), 2000);
    ListAd->AddColumn(QStringLiteral("Company Name"), 2000);
    ListAd->AddColumn(QStringLiteral("Address"), 2000);
    // The right edge is 4575 + 1680 = 6255, the same as the list's right edge (120 + 6135).
    btnDelete = place(new QPushButton(QStringLiteral("Delete Ad file"), fraList), 4575, 3675, 1680, 375);

    fraInfo = place(new QGroupBox(QStringLiteral("Ad's Infromation"), this), 120, 4380, 6375, 2835);
    label(fraInfo, QStringLiteral("Ad name:"), 120, 360, 1200);
    txtAdName = place(new QLineEdit(fraInfo), 1320, 300, 4935, 315);
    label(fraInfo, QStringLiteral("Company:"), 120, 780, 1200);
    txtCompany = place(new QLineEdit(fraInfo), 1320, 720, 4935, 315);
    label(fraInfo, QStringLiteral("Address:"), 120, 1200, 1200);
    txtAddress = place(new QLineEdit(fraInfo), 1320, 1140, 4935, 315);
    label(fraInfo, QStringLiteral("File name:"), 120, 1620, 1200);
    txtFileName = place(new QLineEdit(fraInfo), 1320, 1560, 4935, 315);
    // Both buttons end level with the text boxes: 4575 + 1680 = 6255 = 1320 + 4935.
    vkCommand1 = place(new QPushButton(QStringLiteral("Load Ad file"), fraInfo), 2775, 2220, 1680, 375);
    vkCommand2 = place(new QPushButton(QStringLiteral("Save Ad file"), fraInfo), 4575, 2220, 1680, 375);

    fraPreview = place(new QGroupBox(QStringLiteral("Preview"), this), 6600, 60, 4455, 3495);
    // The preview is a media player made by the platform. Its view widget is what gets placed
    // inside the Preview frame.
    AdView = platform().createMediaPlayer(fraPreview);
    place(AdView->view(), 120, 300, 4215, 3075);

    fraSettings = place(new QGroupBox(QStringLiteral("Settings"), this), 6600, 3660, 4455, 1815);
    label(fraSettings, QStringLiteral("Break every"), 120, 420, 1200);
    // Each combo spans 1380 to 2280, and its unit label starts at 2340. Labels sit 60 twips below
    // the top of their box (420 against 360) so the text lines up with the box's text.
    CmbBreak = combo(fraSettings, 1380, 360);
    label(fraSettings, QStringLiteral(" meniutes"), 2340, 420, 1200);
    label(fraSettings, QStringLiteral("Broadcast "), 120, 840, 1200);
    CmbAdplay = combo(fraSettings, 1380, 780);
    label(fraSettings, QStringLiteral(" Ad each break"), 2340, 840, 1800);
    label(fraSettings, QStringLiteral("Remaining"), 120, 1260, 1200);
    // The remaining time is a plain line edit, preset to "0000", with the same 900 width as the
    // combos above it.
    txtAdTime = place(new QLineEdit(QStringLiteral("0000"), fraSettings), 1380, 1200, 900, 315);
    label(fraSettings, QStringLiteral("seconds to break"), 2340, 1260, 1800);
}

} // namespace station
