// Placing the output window on a monitor.
#include "frmPlayer.h"
#include "twips_geometry.h"
#include "core/convert/convert.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace station {

namespace {

// Keeps the window's offset from its current monitor on the target (a negative offset becomes 32), unless the window
// is maximised. current may be none: the offset is then 0.
void moveKeepingOffset(QWidget& w, bool maximised, const cMonitor* target, const cMonitor* current)
{
    long long offsetX = 0, offsetY = 0;
    if (current) {
        offsetX = convert::roundHalfEven(tw::Left(&w) / tw::perPixelX() - current->Left());
        offsetY = convert::roundHalfEven(tw::Top(&w) / tw::perPixelY() - current->Top());
    }
    if (offsetX < 0) offsetX = 32;
    if (offsetY < 0) offsetY = 32;
    if (target && !maximised)
        tw::move(&w, pixelsToTwips(double(target->Left() + offsetX), tw::perPixelX()),
                 pixelsToTwips(double(target->Top() + offsetY), tw::perPixelY()));
}

// Centres the window in the target's work area, or puts it on the work area's left and top edges where it is larger.
void centreInWorkArea(QWidget& w, const cMonitor& target)
{
    const long long width = std::min<long long>(convert::roundHalfEven(tw::Width(&w) / tw::perPixelX()),
                                                target.WorkWidth());
    const long long height = std::min<long long>(convert::roundHalfEven(tw::Height(&w) / tw::perPixelY()),
                                                 target.WorkHeight());
    const long long left = target.WorkLeft() + (target.WorkWidth() - width) / 2;
    const long long top = target.WorkTop() + (target.WorkHeight() - height) / 2;
    tw::move(&w, pixelsToTwips(double(left), tw::perPixelX()), pixelsToTwips(double(top), tw::perPixelY()));
}

} // namespace

void frmPlayer::MoveTo(int monitor)
{
    if (!monitors_) monitors_ = std::make_unique<cMonitors>();
    auto target = monitors_->Monitor(monitor);
    auto current = monitors_->MonitorForWindow(this);
    if (target && current && target->hMonitor() == current->hMonitor()) return;

    moveKeepingOffset(*this, isMaximised(), target.get(), current.get());
    target = monitors_->Monitor(monitor);
    if (isMaximised()) setMaximised(false);
    if (target) centreInWorkArea(*this, *target);
}

frmOutputSett::frmOutputSett() : QWidget(nullptr, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Output"));
    auto* row = new QHBoxLayout(this);
    cboMonitors = new QComboBox(this);
    cmdMove = new QPushButton(QStringLiteral("&Move"), this);
    cmdCentre = new QPushButton(QStringLiteral("&Centre"), this);
    cmdMaximise = new QPushButton(QStringLiteral("Ma&ximise"), this);
    row->addWidget(cboMonitors);
    row->addWidget(cmdMove);
    row->addWidget(cmdCentre);
    row->addWidget(cmdMaximise);
    connect(cmdMove, &QPushButton::clicked, this, [this] { cmdMove_Click(); });
    connect(cmdCentre, &QPushButton::clicked, this, [this] { cmdCentre_Click(); });
    connect(cmdMaximise, &QPushButton::clicked, this, [this] { cmdMaximise_Click(); });
}

void frmOutputSett::MoveTo(int monitor)
{
    // Its monitor list is never made, so no monitor is ever found: only a maximised panel is restored.
    std::shared_ptr<cMonitor> target = m_Monitors ? m_Monitors->Monitor(monitor) : nullptr;
    std::shared_ptr<cMonitor> current = m_Monitors ? m_Monitors->MonitorForWindow(this) : nullptr;
    if (target && current && target->hMonitor() == current->hMonitor()) return;
    const bool maximised = windowState() & Qt::WindowMaximized;
    moveKeepingOffset(*this, maximised, target.get(), current.get());
    if (maximised) setWindowState(windowState() & ~Qt::WindowMaximized);
    if (target) centreInWorkArea(*this, *target);
}

void frmOutputSett::cmdMove_Click() { MoveTo(2); }

void frmOutputSett::cmdCentre_Click()
{
    const int n = cboMonitors->currentData().toInt();
    auto target = m_Monitors ? m_Monitors->Monitor(n) : nullptr;
    if (target) centreInWorkArea(*this, *target);
}

void frmOutputSett::cmdMaximise_Click()
{
    const int n = cboMonitors->currentData().toInt();
    auto target = m_Monitors ? m_Monitors->Monitor(n) : nullptr;
    auto current = m_Monitors ? m_Monitors->MonitorForWindow(this) : nullptr;
    if (target) moveKeepingOffset(*this, false, target.get(), current.get());
    setWindowState(windowState() | Qt::WindowMaximized);
}

} // namespace station
