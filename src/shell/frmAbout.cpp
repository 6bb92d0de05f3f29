/*
 * The About box: a frameless tool window kept on top, with a white background, the picture scaled
 * into a fixed label, a read-only text and an Ok button that unloads the form; all geometry is
 * given in twips and turned into pixels, and Form_Load centres the window.
 */
#include "frmAbout.h"
#include "core/shared/shared.h"
#include "shell_resources.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace station {

namespace {
// Both axes use the X ratio, so heights are scaled horizontally too; at 15 twips per pixel the
// 5370-twip width becomes about 358 pixels.
int px(double twips) { return twipsToPixels(twips, platform().monitors().twipsPerPixelX()); }
} // namespace

frmAbout::frmAbout() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    initShellResources();
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(px(5370), px(3900));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Picture1 = new QLabel(this);
    Picture1->setGeometry(px(120), px(120), px(5130), px(1200));
    Picture1->setAlignment(Qt::AlignCenter);
    // The pixmap is scaled once here to the label's fixed size, keeping its aspect ratio, so it is
    // never rescaled later.
    Picture1->setPixmap(QPixmap(QStringLiteral(":/station/about.png"))
                            .scaled(Picture1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text1->setGeometry(px(120), px(1440), px(5130), px(1560));
    Text1->setPlainText(QStringLiteral(
        "Merivon 6.0\n"
        "Television playout station\n\n"
        "Plays the channel's programmes full screen, follows its playlists and schedules, and lays the "
        "channel's branding and advertising over the picture."));

    btnLoadScorl = new QPushButton(QStringLiteral("Ok"), this);
    btnLoadScorl->setGeometry(px(3000), px(3120), px(2055), px(495));
    connect(btnLoadScorl, &QPushButton::clicked, this, [this] { btnLoadScorl_Click(); });

    win = std::make_unique<FormExtender>(this, QStringLiteral("frmAbout"));
    win->SetOnTop(true);
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load() { shared::CenterForm(this); }

// Ok unloads the form through Forms instead of closing the widget directly.
void frmAbout::btnLoadScorl_Click() { Forms::unload<frmAbout>(); }

} // namespace station
