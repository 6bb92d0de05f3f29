#pragma once
// McListBox: an owner-drawn list control. It keeps an ordered list of item records (text, icon number and bold flag
// joined by "<%S%>"), lists either what its container adds (Mode 0) or the file system (drives, the sub-folders of
// a folder, the files of a folder that match a pattern, a folder tree, a folder and file tree), paints every pixel of
// its client area into a persistent image, and drives its own two scroll bars.
//
// Split by concern: mc_items.cpp (items, properties, methods, persistence, life cycle), mc_window.cpp (frame, bars,
// client area), mc_folders.cpp (modes and folder listing, the tree), mc_paint.cpp (the painting pass), mc_input.cpp
// (selection, keyboard and mouse), mc_popup.cpp (the hover popup for cut texts), mc_messages.cpp (wheel, scroll
// messages, mouse leave, the auto-refresh timer).
//
// Lengths are pixels of the client area; colours are colour values of the forms runtime (0x00BBGGRR, or 0x80000000
// plus a system colour index). A new control is set up with InitProperties() (a control placed now) or
// ReadProperties() (a control restored from its container's property bag).
#include "listcontrol/mc_draw.h"
#include "listcontrol/property_bag.h"
#include "listcontrol/volumes.h"
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace station {

class Timer;
namespace mc { class ScrollBarLayer; }

class McListBox : public QWidget {
    Q_OBJECT
public:
    explicit McListBox(QWidget* parent = nullptr);
    ~McListBox() override;

    static inline const QString kSep = QStringLiteral("<%S%>");

    // ---- Life cycle ----------------------------------------------------------------------------------------------
    void InitProperties();                            // a new instance: every property at its default
    void ReadProperties(const PropertyBag& bag);      // a saved instance
    void WriteProperties(PropertyBag& bag) const;     // saving
    // Whether the host runs the program (true) or designs the window (false).
    void setUserMode(bool on) { userMode_ = on; }
    bool userMode() const { return userMode_; }

    // ---- Properties ----------------------------------------------------------------------------------------------
    int Mode() const { return mode_; }
    void setMode(int m);
    QString Path() const { return path_; }
    void setPath(const QString& p);
    int ListCount() const { return int(items_.size()); }
    int ListIcon(int index, bool* ok = nullptr) const;
    bool setListIcon(int index, int icon);
    bool ListBold(int index, bool* ok = nullptr) const;
    bool setListBold(int index, bool bold);
    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap& p);
    QFont Font() const { return font_; }
    void setFont(const QFont& f);
    mc::OleColor ForeColor() const { return foreColor_; }
    void setForeColor(mc::OleColor c);
    mc::OleColor BackColor() const { return backColor_; }
    void setBackColor(mc::OleColor c);
    mc::OleColor SelColor() const { return selColor_; }
    void setSelColor(mc::OleColor c);
    mc::OleColor SelForeColor() const { return selForeColor_; }
    void setSelForeColor(mc::OleColor c);
    bool StrechIcon() const { return strechIcon_; }
    void setStrechIcon(bool on);
    int Appearance() const { return appearance_; }
    void setAppearance(int a);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int b);
    int ListIndex() const { return items_.isEmpty() ? -1 : current_; }
    void setListIndex(int v);
    QString Text() const;
    QString List(int index) const;
    void setList(int index, const QString& text);
    bool FullRowSelect() const { return fullRowSelect_; }
    void setFullRowSelect(bool on);
    bool MultiSelect() const { return multiSelect_; }
    void setMultiSelect(bool on);
    int SelCount() const { return int(selection_.size()); }
    int SelItem(int index) const { return index >= 0 && index < selection_.size() ? selection_[index] : 0; }
    // Mode 0 icons: ListImages of an image list, numbered from 1 as the common controls' image lists number them.
    void setImageList(const QList<QPixmap>& images) { imageList_ = images; }
    bool FocusRectangle() const { return focusRectangle_; }
    void setFocusRectangle(bool on);
    bool ShowIcon() const { return showIcon_; }
    void setShowIcon(bool on);
    int SortOrder() const { return sortOrder_; }
    void setSortOrder(int order);
    bool IconFocus() const { return iconFocus_; }
    void setIconFocus(bool on);
    int TextAlignment() const { return textAlignment_; }
    void setTextAlignment(int a);
    bool GridLines() const { return gridLines_; }
    void setGridLines(bool on);
    mc::OleColor GridColor() const { return gridColor_; }
    void setGridColor(mc::OleColor c);
    int RowHeight() const { return rowHeight_; }
    void setRowHeight(int h);
    int BackGradient() const { return backGradient_; }
    void setBackGradient(int g);
    int SelGradient() const { return selGradient_; }
    void setSelGradient(int g);
    mc::OleColor BackGradientCol() const { return backGradientCol_; }
    void setBackGradientCol(mc::OleColor c);
    mc::OleColor SelGradientCol() const { return selGradientCol_; }
    void setSelGradientCol(mc::OleColor c);
    int SelectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(int s);
    bool FlatScrollBar() const { return flatScrollBar_; }
    void setFlatScrollBar(bool on);
    bool AutoHideScrollBars() const { return autoHideScrollBars_; }
    void setAutoHideScrollBars(bool on);
    int IconExtractSize() const { return iconExtractSize_; }
    void setIconExtractSize(int s);
    QString Filter() const { return filter_; }
    void setFilter(const QString& f);
    bool AutoRefresh() const { return autoRefresh_; }
    void setAutoRefresh(bool on);
    bool ShowSystemFiles() const { return showSystemFiles_; }
    void setShowSystemFiles(bool on);
    bool ShowHiddenFiles() const { return showHiddenFiles_; }
    void setShowHiddenFiles(bool on);

    // ---- Methods -------------------------------------------------------------------------------------------------
    void ClearSelection();
    void SelectAll();
    // Mode 0 only. index -1 appends; 0 to ListCount - 1 inserts there; any other index is refused (false).
    bool AddItem(const QString& text, int index = -1, int icon = -1, bool flag = false);
    bool Remove(int index = -1);   // -1: the item at the current index
    void Clear();
    void Refresh();
    // The tree's indent and connector lines of one row (Modes 4 and 5): draws when y is not -1, moves x right by
    // RowHeight per folder level below the drive and cuts text to its last path component.
    void CheckItem(QString& text, double& x, double& y);
    static int GetMax(const QStringList& array) { return int(array.size()) - 1; }

    // The window messages the control acts on after the window's own handling (see mc_messages.cpp).
    enum Message : unsigned { WM_TIMER = 0x113, WM_HSCROLL = 0x114, WM_VSCROLL = 0x115, WM_MOUSEMOVE = 0x200,
                              WM_MOUSEWHEEL = 0x20A, WM_MOUSELEAVE = 0x2A3 };
    void zSubclass_Proc(unsigned msg, qint64 wParam = 0, qint64 lParam = 0);

    // ---- Events (arguments by reference, as the container may change them) --------------------------------------
    std::function<void()> MouseEnter, MouseLeave, Click, SelChange, DbClick;
    std::function<void(int& KeyCode, int& Shift)> KeyDown, KeyUp;
    std::function<void(int& KeyAscii)> KeyPress;
    std::function<void(int& Button, int& Shift, float& X, float& Y)> MouseUp, MouseMove, MouseDown;
    // The container is told the name of a property that changed.
    std::function<void(const QString& name)> PropertyChanged;

    // ---- Handlers of the control window (the Qt events call them) -----------------------------------------------
    void UserControl_Click();
    void UserControl_GotFocus();
    void UserControl_LostFocus();
    void UserControl_KeyDown(int& KeyCode, int Shift);
    void UserControl_KeyPress(int& KeyAscii);
    void UserControl_KeyUp(int KeyCode, int Shift);
    void UserControl_MouseDown(int Button, int Shift, float X, float Y);
    void UserControl_MouseMove(int Button, int Shift, float X, float Y);
    void UserControl_MouseUp(int Button, int Shift, float X, float Y);
    void UserControl_DblClick();
    void UserControl_Resize() { Refresh(); }

    // ---- What the rest of the program and the tests can look at -------------------------------------------------
    int VisibleRows() const { return visibleRows_; }
    QRect clientRect() const;                       // in the control's own coordinates
    const QImage& image() const { return image_; }  // the persistent image of the client area
    QStringList items() const { return items_; }    // the raw item records
    mc::ScrollBarLayer& scrollBars() { return *bars_; }
    int topIndex() const;                           // the vertical scroll position
    int TextOffset() const { return textOffset_; }
    int MaxRight() const { return maxRight_; }
    bool popupVisible() const;
    QRect popupGeometry() const;
    QString popupText() const { return popupText_; }
    int PopupIndex() const { return popupIndex_; }
    int popupDraws() const { return popupDraws_; }   // times the popup was filled
    int paintCount() const { return paintCount_; }  // painting passes so far
    int iconExtractions() const { return iconExtractions_; }  // icons taken from the icon theme so far
    Qt::CursorShape pointerShape() const { return pointerIsHand_ ? Qt::PointingHandCursor : Qt::ArrowCursor; }
    QStringList WrapText(const QString& text, int width, bool removeLineBreaks) const;
    static bool IsBreakChar(QChar c);
    bool TrySetListIndex(int index);
    // The drives: the system's mounted volumes unless a test gives its own.
    std::function<QList<mc::VolumeInfo>()> driveSource;
    QString GetDriveLabel(const QString& root) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;

private:
    // items and properties (mc_items.cpp)
    void notify(const QString& name) { if (PropertyChanged) PropertyChanged(name); }
    void ClampListIndex();
    bool replaceField(int index, int field, const QString& value);
    void insertItem(int index, const QString& record, int driveSeps);
    void removeItemAt(int index);
    void clearItems();
    void scrollIntoView(int c);
    bool takeRowUnderPointer(int row);
    void applyFontToSurface(const QFont& f);
    int textHeight(const QFont& f) const;
    void DoEvents();
    int frameWidth() const;
    bool verticalBarOnLeft() const;
    void relayout();
    void layoutChanged();
    void attachBars();
    // folder modes (mc_folders.cpp)
    void FillList();
    bool ListDir(const QString& folder, QStringList& files, QStringList& folders, const QString& pattern) const;
    QStringList GetDrives();
    QPixmap ExtractIcon(const QString& path, int size) const;
    void SortItems(int order);
    void checkItem(QString& text, double& x, double y, int driveSeps, bool draw);
    int driveSepsFor(const QString& text) const;
    bool isDriveText(const QString& text) const;
    // painting (mc_paint.cpp)
    void Redraw();
    QPixmap GetItemIcon(const QString& path);
    void DrawItemText(const QString& text, int x, int y);
    void DrawItemIcon(const QPixmap& pic, int x, int y, int w, int h);
    // selection and input (mc_input.cpp)
    void ResetSelection() { selection_.clear(); }
    int FindSelected(int index) const;
    void OrderSelection();
    bool keyHeld(int vk) const;
    void noteInput(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
    QPointF toClient(const QPointF& p) const;
    void applyPointer(bool hand);
    // popup (mc_popup.cpp)
    void CreatePopup();
    void ShowFullText(int row);
    void hidePopup();
    // messages and timer (mc_messages.cpp)
    void InitSubclass();
    void StartTracking() {}
    void onScrollAction(int bar, int code);
    void armRefreshTimer();

    // properties
    int mode_ = 0;
    QString path_;
    QPixmap picture_;
    QFont font_;
    mc::OleColor foreColor_ = 0x80000012u, backColor_ = 0xFFFFFFu, selColor_ = 16747546u, selForeColor_ = 0xFFFFFFu;
    bool strechIcon_ = false;
    int appearance_ = 1;
    int borderStyle_ = 512;
    bool fullRowSelect_ = false, multiSelect_ = false, focusRectangle_ = false, showIcon_ = false;
    int sortOrder_ = 0;
    bool iconFocus_ = true;
    int textAlignment_ = 0;
    bool gridLines_ = false;
    mc::OleColor gridColor_ = 0x8000000Fu;
    int rowHeight_ = 22;
    int backGradient_ = 0, selGradient_ = 0;
    mc::OleColor backGradientCol_ = 0xC0C0C0u, selGradientCol_ = 0xFFFFFFu;
    int selectionStyle_ = 1;
    bool flatScrollBar_ = false, autoHideScrollBars_ = false;
    int iconExtractSize_ = 0;
    QString filter_ = QStringLiteral("*.*");
    bool autoRefresh_ = true, showSystemFiles_ = false, showHiddenFiles_ = false;

    // items, current index, selection
    QStringList items_;
    std::vector<int> driveSeps_;     // per item: the folder depth of the drive it lies on (tree modes)
    int current_ = 0;
    int visibleRows_ = 1;
    QList<int> selection_;
    int refreshTicks_ = 0;
    QHash<QString, QPixmap> iconCache_;
    QList<QPixmap> imageList_;
    QList<mc::VolumeInfo> drives_;
    bool userMode_ = true;

    // input
    int anchorIndex_ = 0, lastMoveIndex_ = 0;
    bool pointerInHeight_ = false, hasFocus_ = false, pointerIsHand_ = true;
    Qt::KeyboardModifiers keyMods_;
    Qt::MouseButtons keyButtons_;
    bool afterDblClick_ = false;
    bool pressedInside_ = false;
    bool pressIgnored_ = false;

    // painting
    QImage image_;
    int textOffset_ = 0, maxRight_ = 0;
    double rowX_ = 0;
    int paintCount_ = 0;
    mutable int iconExtractions_ = 0;
    QRgb textColour_ = 0;
    bool surfaceBold_ = false;
    int busy_ = 0;
    bool resizePending_ = false;
    int resizeChain_ = 0;
    QSize lastClient_;

    // popup
    QWidget* picComplete_ = nullptr;
    QString popupText_;
    int popupIndex_ = 0;
    int popupDraws_ = 0;

    // messages
    bool canTrack_ = false, mouseInside_ = false, subclassed_ = false, ended_ = false;
    std::unique_ptr<Timer> refreshTimer_;
    mc::ScrollBarLayer* bars_ = nullptr;
};

} // namespace station
