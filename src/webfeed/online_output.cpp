/*
 * Finds or makes the station's single OnlineBroadcast, kept as a direct child of the output window
 * under the object name "onlineBroadcast" so that it goes when the window goes. Its Output
 * callbacks reach the window through a QPointer, so once the window is destroyed they give nullptr
 * or do nothing.
 */
#include "online_output.h"
#include "core/output/frmPlayer.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include <QLabel>
#include <QPointer>

namespace station {

namespace {

OnlineBroadcast* attached(frmPlayer& out)
{
    return out.findChild<OnlineBroadcast*>(QStringLiteral("onlineBroadcast"), Qt::FindDirectChildrenOnly);
}

} // namespace

OnlineBroadcast& onlineBroadcast()
{
    frmPlayer& out = Forms::get<frmPlayer>();
    // Later calls return the broadcast already attached, so there is never a second one.
    if (OnlineBroadcast* b = attached(out)) return *b;
    QPointer<frmPlayer> w(&out);
    OnlineBroadcast::Output port;
    port.stream = [w]() -> MediaPlayer* { return w ? w->PlayerOnline.get() : nullptr; };
    port.programme = [w]() -> MediaPlayer* { return w ? w->Player.get() : nullptr; };
    port.showLayer = [w](bool on) {
        if (w && w->picOnline) w->picOnline->setVisible(on);
    };
    port.setCaption = [w](const QString& caption) {
        if (w && w->lblChannelName) {
            w->lblChannelName->setText(caption);
            w->lblChannelName->adjustSize();
        }
    };
    auto* b = new OnlineBroadcast(platform().clock(), std::move(port), &out);
    b->setObjectName(QStringLiteral("onlineBroadcast"));
    return *b;
}

OnlineBroadcast* onlineBroadcastIfLoaded()
{
    // This checks first so that it never loads the window just to ask.
    if (!Forms::isLoaded<frmPlayer>()) return nullptr;
    return attached(Forms::get<frmPlayer>());
}

} // namespace station
