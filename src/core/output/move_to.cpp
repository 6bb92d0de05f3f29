// Placing the output window on a monitor.
#include "frmPlayer.h"
#include "placement.h"
#include "twips_geometry.h"
#include "core/convert/convert.h"
#include "core/shared/form_extender.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace station {

namespace placement {

QPoint keepOffset(const QPoint& window, const cMonitor* current, const cMonitor& target)
{
    long long offsetX = current ? window.x() - current->Left() : 0;
    long long offsetY = current ? window.y() - current->Top() : 0;
    if (offsetX < 0) offsetX = 32;
    if (offsetY < 0) offsetY = 32;
    return QPoint(int(target.Left() + offsetX), int(target.Top() + offsetY));
}

QPoint centreInWork(const QSize& size, const cMonitor& target)
{
    const long long w = std::min<long long>(size.width(), target.WorkWidth());
    const long long h = std::min<long long>(size.height(), target.WorkHeight());
    // Halved towards zero.
    return QPoint(int(target.WorkLeft() + (target.WorkWidth() - w) / 2),
                  int(target.WorkTop() + (target.WorkHeight() - h) / 2));
}

} // namespace placement

namespace {

// The window's place and size in whole pixels (rounded from twips, halves to even).
QPoint pixelPos(const QWidget& w)
{
    return QPoint(int(convert::roundHalfEven(tw::Left(&w) / tw::perPixelX())),
                  int(convert::roundHalfEven(tw::Top(&w) / tw::perPixelY())));
}

QSize pixelSize(const QWidget& w)
{
    return QSize(int(convert::roundHalfEven(tw::Width(&w) / tw::perPixelX())),
                 int(convert::roundHalfEven(tw::Height(&w) / tw::perPixelY())));
}

void movePixels(QWidget& w, const QPoint& p)
{
    tw::move(&w, pixelsToTwips(p.x(), tw::perPixelX()), pixelsToTwips(p.y(), tw::perPixelY()));
}

void moveKeepingOffset(QWidget& w, bool maximised, const cMonitor* target, const cMonitor* current)
{
    if (target && !maximised) movePixels(w, placement::keepOffset(pixelPos(w), current, *target));
}

void centreInWorkArea(QWidget& w, const cMonitor& target)
{
    movePixels(w, placement::centreInWork(pixelSize(w), target));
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

QRect frmPlayer::ownMonitor() const
{
    const QRect r(pos(), size());
    QRect best;
    qint64 bestArea = 0;
    for (const MonitorInfo& m : platform().monitors().list()) {
        const QRect i = m.monitor.intersected(r);
        const qint64 area = i.isEmpty() ? 0 : qint64(i.width()) * i.height();
        if (area > bestArea) best = m.monitor, bestArea = area;
    }
    return best;
}

// The load names the window's record file, and the re-layout names it again. Only the first naming reads the
// record: the re-layout must not take the window back to where it was before MoveTo placed it. The window has its
// design size whenever it is not maximised, so of the record only the place is taken.
void frmPlayer::nameRecordFile()
{
    const QString file = platform().path(QStringLiteral("Window.ini"));
    if (!win || win->RecordFile() == file) return;
    const QSize design = size();
    win->SetRecordFile(file);
    resize(design);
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
