// Items, properties, methods, persistence and life cycle of the list control.
#include "listcontrol/mc_listbox.h"
#include "listcontrol/scroll_bar_layer.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include <QApplication>
#include <QFontMetricsF>

namespace station {

using namespace mc;

McListBox::McListBox(QWidget* parent) : QWidget(parent)
{
    // Mouse tracking delivers moves with no button held, which the pointer shape and ShowFullText
    // need. StrongFocus lets the control receive keys.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    font_ = QWidget::font();
    bars_ = new ScrollBarLayer(this);
    // Scroll bar actions and shown or hidden bars are routed back to the control, which lays
    // itself out again on the latter.
    bars_->onScroll = [this](int bar, int code) { onScrollAction(bar, code); };
    bars_->onShownChanged = [this] { layoutChanged(); };
    // The drive list defaults to the mounted volumes, and driveSource may be replaced.
    driveSource = [] { return mountedVolumes(); };
    applyPointer(true);
    lastClient_ = clientRect().size();
}

McListBox::~McListBox()
{
    // ended_ is set first so that any Refresh reached during teardown returns at once.
    ended_ = true;
    refreshTimer_.reset();
    if (mode_ == 0) clearItems();
    bars_->DetachScrollBars();
    iconCache_.clear();
    delete picComplete_;
    picComplete_ = nullptr;
}

// ---- Life cycle ----------------------------------------------------------------------------------------------------

void McListBox::InitProperties()
{
    // Without an installed platform the path is empty. Otherwise it is the application path with a
    // closing slash.
    path_ = Platform::installed() ? platform().appPath() + QLatin1Char('/') : QString();
    font_ = parentWidget() ? parentWidget()->font() : QApplication::font();
    applyFontToSurface(font_);
    setBorderStyle(512);
    setAppearance(1);
    setBackColor(0xFFFFFF);
    bars_->StandardBars = true;
    InitSubclass();
}

void McListBox::ReadProperties(const PropertyBag& bag)
{
    // Each property is read with the same default that WriteProperties passes, so a value equal to
    // its default round-trips unchanged.
    auto colour = [&](const char* name, OleColor def) {
        return OleColor(bag.ReadProperty(QLatin1String(name), QVariant::fromValue(def)).toUInt());
    };
    auto flag = [&](const char* name, bool def) { return bag.ReadProperty(QLatin1String(name), def).toBool(); };
    auto number = [&](const char* name, int def) { return bag.ReadProperty(QLatin1String(name), def).toInt(); };
    auto text = [&](const char* name, const QString& def) {
        return bag.ReadProperty(QLatin1String(name), def).toString();
    };

    current_ = -1;
    picture_ = bag.ReadProperty(QStringLiteral("Picture"), QPixmap()).value<QPixmap>();
    // The font is read early but applied after RowHeight, which is then raised to at least the
    // font's text height. An invalid or non-font value falls back to the application font.
    const QVariant f = bag.ReadProperty(QStringLiteral("Font"), QVariant());
    backColor_ = colour("BackColor", 0xFFFFFF);
    foreColor_ = colour("ForeColor", 0x80000012u);
    selColor_ = colour("SelColor", 16747546u);
    selForeColor_ = colour("SelForeColor", 0xFFFFFF);
    strechIcon_ = flag("StrechIcon", false);
    setAppearance(number("Appearance", 1));
    setBorderStyle(number("BorderStyle", 512));
    fullRowSelect_ = flag("FullRowSelect", false);
    sortOrder_ = number("SortOrder", 0);
    iconFocus_ = flag("IconFocus", true);
    textAlignment_ = number("TextAlignment", 0);
    rowHeight_ = number("RowHeight", 22);
    font_ = f.canConvert<QFont>() && f.isValid() ? f.value<QFont>() : QApplication::font();
    applyFontToSurface(font_);
    rowHeight_ = std::max(rowHeight_, textHeight(font_));
    gridLines_ = flag("GridLines", false);
    gridColor_ = colour("GridColor", 0x8000000Fu);
    backGradient_ = number("BackGradient", 0);
    selGradient_ = number("SelGradient", 0);
    backGradientCol_ = colour("BackGradientCol", 0xC0C0C0);
    selGradientCol_ = colour("SelGradientCol", 0xFFFFFF);
    multiSelect_ = flag("MultiSelect", false);
    focusRectangle_ = flag("FocusRectangle", false);
    showIcon_ = flag("ShowIcon", false);
    selectionStyle_ = number("SelectionStyle", 1);
    autoHideScrollBars_ = flag("AutoHideScrollBars", false);
    flatScrollBar_ = flag("FlatScrollBar", false);
    // Flat scroll bars mean non-standard bars.
    bars_->StandardBars = !flatScrollBar_;
    iconExtractSize_ = number("IconExtractSize", 0);
    mode_ = number("Mode", 0);
    path_ = text("Path", QString());
    filter_ = text("Filter", QStringLiteral("*.*"));
    autoRefresh_ = flag("AutoRefresh", true);
    showSystemFiles_ = flag("ShowSystemFiles", false);
    showHiddenFiles_ = flag("ShowHiddenFiles", false);
    InitSubclass();
    // FillList runs after every property is known; in mode 0 it leaves the list empty.
    FillList();
    Refresh();
}

void McListBox::WriteProperties(PropertyBag& bag) const
{
    auto colour = [&](const char* name, OleColor v, OleColor def) {
        bag.WriteProperty(QLatin1String(name), QVariant::fromValue(v), QVariant::fromValue(def));
    };
    auto put = [&](const char* name, const QVariant& v, const QVariant& def) {
        bag.WriteProperty(QLatin1String(name), v, def);
    };
    put("Picture", picture_, QPixmap());
    put("Font", font_, QApplication::font());
    colour("BackColor", backColor_, 0xFFFFFF);
    colour("ForeColor", foreColor_, 0x80000012u);
    colour("SelColor", selColor_, 16747546u);
    colour("SelForeColor", selForeColor_, 0xFFFFFF);
    put("StrechIcon", strechIcon_, false);
    put("Appearance", appearance_, 1);
    put("BorderStyle", borderStyle_, 512);
    put("FullRowSelect", fullRowSelect_, false);
    put("SortOrder", sortOrder_, 0);
    put("IconFocus", iconFocus_, true);
    put("TextAlignment", textAlignment_, 0);
    put("RowHeight", rowHeight_, 22);
    put("GridLines", gridLines_, false);
    colour("GridColor", gridColor_, 0x8000000Fu);
    put("BackGradient", backGradient_, 0);
    put("SelGradient", selGradient_, 0);
    colour("BackGradientCol", backGradientCol_, 0xC0C0C0);
    colour("SelGradientCol", selGradientCol_, 0xFFFFFF);
    put("MultiSelect", multiSelect_, false);
    put("FocusRectangle", focusRectangle_, false);
    put("ShowIcon", showIcon_, false);
    put("SelectionStyle", selectionStyle_, 1);
    put("FlatScrollBar", flatScrollBar_, false);
    put("AutoHideScrollBars", autoHideScrollBars_, false);
    put("Mode", mode_, 0);
    put("Path", path_, QString());
    put("IconExtractSize", iconExtractSize_, 0);
    put("Filter", filter_, QStringLiteral("*.*"));
    put("AutoRefresh", autoRefresh_, true);
    put("ShowSystemFiles", showSystemFiles_, false);
    put("ShowHiddenFiles", showHiddenFiles_, false);
}

// ---- The item store ------------------------------------------------------------------------------------------------

void McListBox::insertItem(int index, const QString& record, int driveSeps)
{
    // Index -1, or any index outside the list, appends. items_ and driveSeps_ are always changed
    // together, so the same index names the same row in both.
    if (index < 0 || index >= items_.size()) {
        items_.append(record);
        driveSeps_.push_back(driveSeps);
    } else {
        items_.insert(index, record);
        driveSeps_.insert(driveSeps_.begin() + index, driveSeps);
    }
}

void McListBox::removeItemAt(int index)
{
    items_.removeAt(index);
    driveSeps_.erase(driveSeps_.begin() + index);
}

void McListBox::clearItems()
{
    items_.clear();
    driveSeps_.clear();
}

bool McListBox::replaceField(int index, int field, const QString& value)
{
    if (index < 0 || index >= items_.size()) return false;
    // The record is split on kSep, one field is replaced and the fields are joined again. An index
    // outside the list, or a record without that field, leaves everything as it is and gives
    // false.
    QStringList parts = items_[index].split(kSep);
    if (parts.size() <= field) return false;
    parts[field] = value;
    items_[index] = parts.join(kSep);
    return true;
}

void McListBox::ClampListIndex()
{
    // The result always ends within 0..count-1, and an empty list ends at 0.
    if (items_.isEmpty()) current_ = -1;
    if (current_ > ListCount() - 1) current_ = ListCount() - 1;
    if (current_ < 0) current_ = 0;
}

// ---- Properties ----------------------------------------------------------------------------------------------------

void McListBox::setMode(int m)
{
    if (m == mode_) return;
    // mode_ is assigned before Clear, whose mode 0 check must already see the new mode.
    mode_ = m;
    notify(QStringLiteral("Mode"));
    if (mode_ != 0) FillList();
    else Clear();
    Refresh();
}

void McListBox::setPath(const QString& p)
{
    // The check runs before the slash is added, so setting "/a" when path_ is "/a/" refills again.
    // Mode 5 ignores new paths.
    if (p == path_ || mode_ == 5) return;
    QString v = p;
    if (!v.isEmpty() && !v.endsWith(QLatin1Char('/'))) v += QLatin1Char('/');
    path_ = v;
    notify(QStringLiteral("Path"));
    FillList();
    Refresh();
}

int McListBox::ListIcon(int index, bool* ok) const
{
    bool good = false;
    int v = 0;
    if (index >= 0 && index < items_.size()) {
        const QStringList parts = items_[index].split(kSep);
        // ok is false, and 0 is returned, for an index outside the list, a missing field or a
        // non-number. A record made by record() holds -1.
        if (parts.size() > 1) v = parts[1].trimmed().toInt(&good);
    }
    if (ok) *ok = good;
    return good ? v : 0;
}

bool McListBox::setListIcon(int index, int icon)
{
    if (!replaceField(index, 1, QString::number(icon))) return false;
    notify(QStringLiteral("ListIcon"));
    Redraw();
    return true;
}

bool McListBox::ListBold(int index, bool* ok) const
{
    bool good = false, v = false;
    if (index >= 0 && index < items_.size()) {
        const QStringList parts = items_[index].split(kSep);
        if (parts.size() > 2) {
            good = true;
            // Only the exact text "True" counts as bold.
            v = parts[2] == QLatin1String("True");
        }
    }
    if (ok) *ok = good;
    return v;
}

bool McListBox::setListBold(int index, bool bold)
{
    if (!replaceField(index, 2, bold ? QStringLiteral("True") : QStringLiteral("False"))) return false;
    notify(QStringLiteral("ListBold"));
    Redraw();
    return true;
}

void McListBox::setPicture(const QPixmap& p)
{
    picture_ = p;
    notify(QStringLiteral("Picture"));
    Redraw();
}

void McListBox::setFont(const QFont& f)
{
    font_ = f;
    applyFontToSurface(f);
    const int th = textHeight(f);
    // The row height only grows. A smaller font keeps the larger row height.
    if (th > rowHeight_) rowHeight_ = th;
    notify(QStringLiteral("Font"));
    Refresh();
}

void McListBox::applyFontToSurface(const QFont& f) { QWidget::setFont(f); }

// Halves round to even, so a metric height of 16.5 gives 16.
int McListBox::textHeight(const QFont& f) const { return R(QFontMetricsF(f).height()); }

// Each setter assigns, notifies under the property's name, then calls Redraw or Refresh. There is
// no check for an unchanged value, so notify fires every time.
#define MC_SIMPLE_SETTER(Name, member, Type, after)                                                                   \
    void McListBox::set##Name(Type v)                                                                                  \
    {                                                                                                                  \
        member = v;                                                                                                    \
        notify(QStringLiteral(#Name));                                                                                 \
        after();                                                                                                       \
    }

MC_SIMPLE_SETTER(ForeColor, foreColor_, OleColor, Redraw)
MC_SIMPLE_SETTER(SelColor, selColor_, OleColor, Redraw)
MC_SIMPLE_SETTER(SelForeColor, selForeColor_, OleColor, Redraw)
MC_SIMPLE_SETTER(StrechIcon, strechIcon_, bool, Redraw)
MC_SIMPLE_SETTER(Appearance, appearance_, int, Redraw)
MC_SIMPLE_SETTER(FullRowSelect, fullRowSelect_, bool, Redraw)
MC_SIMPLE_SETTER(FocusRectangle, focusRectangle_, bool, Redraw)
MC_SIMPLE_SETTER(ShowIcon, showIcon_, bool, Redraw)
MC_SIMPLE_SETTER(IconFocus, iconFocus_, bool, Redraw)
MC_SIMPLE_SETTER(TextAlignment, textAlignment_, int, Redraw)
MC_SIMPLE_SETTER(GridLines, gridLines_, bool, Redraw)
MC_SIMPLE_SETTER(GridColor, gridColor_, OleColor, Redraw)
MC_SIMPLE_SETTER(BackGradient, backGradient_, int, Redraw)
MC_SIMPLE_SETTER(SelGradient, selGradient_, int, Redraw)
MC_SIMPLE_SETTER(BackGradientCol, backGradientCol_, OleColor, Redraw)
MC_SIMPLE_SETTER(SelGradientCol, selGradientCol_, OleColor, Redraw)
MC_SIMPLE_SETTER(SelectionStyle, selectionStyle_, int, Redraw)
MC_SIMPLE_SETTER(AutoHideScrollBars, autoHideScrollBars_, bool, Refresh)
#undef MC_SIMPLE_SETTER

void McListBox::setBackColor(OleColor c)
{
    backColor_ = c;
    notify(QStringLiteral("BackColor"));
    Redraw();
}

void McListBox::setBorderStyle(int b)
{
    borderStyle_ = b;
    // The frame around the client area changes at once; a changed client area is laid out again.
    layoutChanged();
    update();
    notify(QStringLiteral("BorderStyle"));
    Redraw();
}

void McListBox::setListIndex(int v)
{
    // Out-of-range values are ignored without notifying. A valid one becomes the only selected
    // row, is scrolled into view and raises SelChange.
    if (v < 0 || v > ListCount() - 1) return;
    current_ = v;
    scrollIntoView(v);
    selection_ = {v};
    notify(QStringLiteral("ListIndex"));
    ClampListIndex();
    Redraw();
    if (SelChange) SelChange();
}

void McListBox::scrollIntoView(int c)
{
    // Without a visible vertical bar nothing scrolls.
    if (!bars_->ScrollVisible(1)) return;
    if (c < bars_->ScrollValue(1)) bars_->setScrollValue(1, c);
    const int top = bars_->ScrollValue(1);
    const int h = clientRect().height();
    // A row at or past the last whole visible row becomes the bottom row. Example: 10 visible rows
    // and row 15 set the top to 6.
    if (Int(double(h) / rowHeight_) + top <= c) bars_->setScrollValue(1, c - visibleRows_ + 1);
}

QString McListBox::Text() const
{
    if (current_ < 0 || current_ >= items_.size()) return {};
    return items_[current_].split(kSep).value(0);
}

QString McListBox::List(int index) const
{
    if (index < 0 || index >= items_.size()) return {};
    return items_[index].split(kSep).value(0);
}

// An index outside the list is silently ignored, with no notify or redraw.
void McListBox::setList(int index, const QString& text) { replaceField(index, 0, text); }

void McListBox::setMultiSelect(bool on)
{
    multiSelect_ = on;
    // Switching modes in either direction leaves the current row as the only selected one.
    selection_ = {current_};
    notify(QStringLiteral("MultiSelect"));
    Redraw();
}

void McListBox::setSortOrder(int order)
{
    sortOrder_ = order;
    notify(QStringLiteral("SortOrder"));
    // The sort happens at once, and only in mode 0.
    SortItems(order);
    Redraw();
}

void McListBox::setRowHeight(int h)
{
    rowHeight_ = std::max(h, textHeight(font_));
    notify(QStringLiteral("RowHeight"));
    Refresh();
}

void McListBox::setFlatScrollBar(bool on)
{
    flatScrollBar_ = on;
    bars_->DetachScrollBars();
    bars_->StandardBars = !on;
    // Flat or standard, the bars stay attached to the control's window: without them the list could not scroll.
    bars_->AttachScrollBars(this);
    notify(QStringLiteral("FlatScrollBar"));
    // Pending events are processed before Refresh lays out the list with the reattached bars.
    DoEvents();
    Refresh();
}

void McListBox::setIconExtractSize(int s)
{
    iconExtractSize_ = s;
    notify(QStringLiteral("IconExtractSize"));
    // Cached icons have the old size, so the cache is cleared.
    iconCache_.clear();
    Refresh();
}

void McListBox::setFilter(const QString& f)
{
    // The list is refilled only for a new filter, but the change is always notified.
    if (f != filter_) {
        filter_ = f;
        FillList();
        Refresh();
    }
    notify(QStringLiteral("Filter"));
}

void McListBox::setAutoRefresh(bool on)
{
    autoRefresh_ = on;
    notify(QStringLiteral("AutoRefresh"));
    // Turning auto refresh on refreshes at once. Turning it off does not.
    if (on) Refresh();
}

void McListBox::setShowSystemFiles(bool on)
{
    showSystemFiles_ = on;
    notify(QStringLiteral("ShowSystemFiles"));
    FillList();
    Refresh();
}

void McListBox::setShowHiddenFiles(bool on)
{
    showHiddenFiles_ = on;
    notify(QStringLiteral("ShowHiddenFiles"));
    FillList();
    Refresh();
}

// ---- Methods -------------------------------------------------------------------------------------------------------

void McListBox::ClearSelection()
{
    // The current row stays selected.
    selection_ = {current_};
    Redraw();
    if (SelChange) SelChange();
}

void McListBox::SelectAll()
{
    selection_.clear();
    for (int i = 0; i < ListCount(); ++i) selection_.append(i);
    Redraw();
    if (SelChange) SelChange();
}

bool McListBox::AddItem(const QString& text, int index, int icon, bool flag)
{
    // In modes other than 0, the call reports success without adding anything. Index -1 appends,
    // and any other index must lie in 0..count-1. Appending therefore needs -1, since index count
    // is rejected.
    if (mode_ != 0) return true;
    if (index != -1 && (index < 0 || index > ListCount() - 1)) return false;
    const QString record = text + kSep + QString::number(icon) + kSep +
                           (flag ? QStringLiteral("True") : QStringLiteral("False"));
    insertItem(index, record, 0);
    // With AutoRefresh the refresh timer is armed instead of refreshing at once. Without it, the
    // new row waits for an explicit Refresh.
    if (autoRefresh_) armRefreshTimer();
    return true;
}

bool McListBox::Remove(int index)
{
    if (mode_ != 0) return true;
    // Index -1 removes the current row. The remaining rows are sorted and the list is refreshed.
    const int i = index == -1 ? current_ : index;
    if (i < 0 || i >= items_.size()) return false;
    removeItemAt(i);
    SortItems(sortOrder_);
    Refresh();
    return true;
}

void McListBox::Clear()
{
    if (mode_ != 0) return;
    clearItems();
    ResetSelection();
    // The persistent image is wiped to the back colour so no old rows remain until the next paint.
    image_.fill(resolve(backColor_, palette()));
    update();
    Refresh();
}

void McListBox::Refresh()
{
    if (ended_) return;
    // busy_ counts nested Refresh calls. Only the outermost one handles a pending relayout.
    ++busy_;
    // Only whole rows count, with at least 1. Example: height 230 and row height 22 give 10.
    visibleRows_ = clientRect().height() / std::max(1, rowHeight_);
    if (visibleRows_ <= 0) visibleRows_ = 1;
    if (ListCount() > visibleRows_) {
        bars_->setScrollVisible(1, true);
        bars_->setScrollEnabled(1, true);
        // Example: 30 items and 10 visible rows give a maximum of 20, which is then lowered by 6
        // to 14.
        bars_->setScrollMax(1, ListCount() - visibleRows_);
        bars_->setScrollMax(1, bars_->ScrollMax(1) - 6);
    } else {
        bars_->setScrollValue(1, 0);
        // When every row fits, the bar is hidden if AutoHideScrollBars is set, and shown but
        // disabled otherwise.
        bars_->setScrollVisible(1, !autoHideScrollBars_);
        bars_->setScrollEnabled(1, autoHideScrollBars_);
    }
    // The vertical bar steps 1 row, or 5 rows a page. The horizontal bar steps 5, or 15 a page.
    bars_->setScrollSmallChange(1, 1);
    bars_->setScrollLargeChange(1, 5);
    bars_->setScrollSmallChange(0, 5);
    bars_->setScrollLargeChange(0, 15);
    SortItems(sortOrder_);
    Redraw();
    --busy_;
    if (busy_ == 0 && resizePending_) {
        resizePending_ = false;
        // Showing or hiding a bar changed the client area meanwhile: lay out again for the new size (a few times at
        // most, so that two bars that keep pushing each other in and out cannot loop).
        if (++resizeChain_ <= 3) UserControl_Resize();
        // The chain count drops again on every path, so it only limits nested relayouts.
        --resizeChain_;
    }
}

// Pending events run here, and they can re-enter the handlers or delete the control. The callers
// that go on using members check a guarded pointer after it.
void McListBox::DoEvents() { QCoreApplication::processEvents(); }

} // namespace station
