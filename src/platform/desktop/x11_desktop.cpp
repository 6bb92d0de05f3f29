#include "x11_desktop.h"
#include "x11_autostart.h"
#include "x11_key_shape.h"
#include <QDateTime>
#include <QBitmap>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/dpms.h>
#include <X11/keysym.h>

namespace station {

struct X11Desktop::Conn {
    Display* dpy = nullptr;
    Window root = 0;
    int screen = 0;
    bool xfixes = false, dpms = false;
    unsigned numLockMask = Mod2Mask;
    ~Conn()
    {
        if (dpy) XCloseDisplay(dpy);
    }
};

namespace {

// Errors of requests that may fail (a key grabbed by another program answers BadAccess) are caught around the
// request instead of reaching the default handler, which would end the process.
Display* g_trapDisplay = nullptr;
int g_trapError = 0;

int trapHandler(Display* d, XErrorEvent* e)
{
    if (d == g_trapDisplay && !g_trapError) g_trapError = e->error_code;
    return 0;
}

class ErrorTrap {
public:
    explicit ErrorTrap(Display* d) : d_(d)
    {
        XSync(d_, False);
        g_trapDisplay = d_;
        g_trapError = 0;
        old_ = XSetErrorHandler(trapHandler);
    }
    int finish()
    {
        XSync(d_, False);
        XSetErrorHandler(old_);
        g_trapDisplay = nullptr;
        done_ = true;
        return g_trapError;
    }
    ~ErrorTrap()
    {
        if (!done_) finish();
    }

private:
    Display* d_;
    XErrorHandler old_ = nullptr;
    bool done_ = false;
};

unsigned x11Modifiers(Qt::KeyboardModifiers m)
{
    unsigned out = 0;
    if (m & Qt::ControlModifier) out |= ControlMask;
    if (m & Qt::ShiftModifier) out |= ShiftMask;
    if (m & Qt::AltModifier) out |= Mod1Mask;
    if (m & Qt::MetaModifier) out |= Mod4Mask;
    return out;
}

KeySym keySymOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return XK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return XK_F1 + (key - Qt::Key_F1);
    return NoSymbol;
}

unsigned findNumLockMask(Display* dpy)
{
    unsigned mask = 0;
    XModifierKeymap* map = XGetModifierMapping(dpy);
    if (!map) return Mod2Mask;
    const KeyCode numLock = XKeysymToKeycode(dpy, XK_Num_Lock);
    for (int mod = 0; mod < 8 && numLock; ++mod)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[mod * map->max_keypermod + k] == numLock) mask = 1u << mod;
    XFreeModifiermap(map);
    return mask ? mask : Mod2Mask;
}

// Whether w carries the window type "dock" (panels, taskbars, docks).
bool isDock(Display* dpy, Window w)
{
    static Atom type = 0, dock = 0;
    if (!type) {
        type = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False);
        dock = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DOCK", False);
    }
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(dpy, w, type, 0, 32, False, XA_ATOM, &actual, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (actual == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                if (atoms[i] == dock) found = true;
        }
        XFree(data);
    }
    return found;
}

// Top-level windows and, under a reparenting window manager, the clients inside their frames.
QList<Window> docks(Display* dpy, Window root)
{
    QList<Window> out;
    ErrorTrap trap(dpy);   // windows may vanish while we look at them
    Window r = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, root, &r, &parent, &children, &n)) return out;
    for (unsigned i = 0; i < n; ++i) {
        if (isDock(dpy, children[i])) {
            out << children[i];
            continue;
        }
        Window r2 = 0, p2 = 0, *inner = nullptr;
        unsigned m = 0;
        if (XQueryTree(dpy, children[i], &r2, &p2, &inner, &m)) {
            for (unsigned j = 0; j < m; ++j)
                if (isDock(dpy, inner[j])) out << inner[j];
            if (inner) XFree(inner);
        }
    }
    if (children) XFree(children);
    return out;
}

Qt::MouseButtons heldButtons(unsigned mask)
{
    Qt::MouseButtons b;
    if (mask & Button1Mask) b |= Qt::LeftButton;
    if (mask & Button2Mask) b |= Qt::MiddleButton;
    if (mask & Button3Mask) b |= Qt::RightButton;
    if (mask & Button4Mask) b |= Qt::ExtraButton1;   // X numbers the wheel's steps 4 and 5
    if (mask & Button5Mask) b |= Qt::ExtraButton2;
    return b;
}

// The X button number of the first held button (1 left, 2 middle, 3 right).
long buttonIndex(Qt::MouseButtons held)
{
    if (held & Qt::LeftButton) return 1;
    if (held & Qt::MiddleButton) return 2;
    if (held & Qt::RightButton) return 3;
    if (held & Qt::ExtraButton1) return 4;
    return 5;
}

bool isMapped(Display* dpy, Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(dpy, w, &a) && a.map_state != IsUnmapped;
}

} // namespace

std::unique_ptr<X11Desktop> X11Desktop::open(const char* displayName)
{
    auto c = std::make_unique<Conn>();
    c->dpy = XOpenDisplay(displayName);
    if (!c->dpy) return nullptr;
    c->screen = DefaultScreen(c->dpy);
    c->root = RootWindow(c->dpy, c->screen);
    int ev = 0, err = 0;
    if (XFixesQueryExtension(c->dpy, &ev, &err)) {
        int major = 4, minor = 0;
        c->xfixes = XFixesQueryVersion(c->dpy, &major, &minor) && major >= 4;
    }
    c->dpms = DPMSQueryExtension(c->dpy, &ev, &err) && DPMSCapable(c->dpy);
    c->numLockMask = findNumLockMask(c->dpy);
    return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(c)));
}

X11Desktop::X11Desktop(std::unique_ptr<Conn> c) : c_(std::move(c))
{
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(c_->dpy), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { processEvents(); });
}

X11Desktop::~X11Desktop()
{
    notifier_.reset();
    for (auto id : grabs_.keys()) unregisterHotKey(id);
    XSync(c_->dpy, False);
}

void X11Desktop::processEvents()
{
    Display* dpy = c_->dpy;
    const unsigned ignored = LockMask | c_->numLockMask;
    while (XPending(dpy)) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type != KeyPress) continue;
        const unsigned state = e.xkey.state & ~ignored;
        for (auto it = grabs_.cbegin(); it != grabs_.cend(); ++it) {
            if (it->keycode == e.xkey.keycode && it->modifiers == state) {
                if (onHotKey) onHotKey(it.key());
                break;
            }
        }
    }
}

bool X11Desktop::registerHotKey(int id, Qt::KeyboardModifiers modifiers, int key)
{
    Display* dpy = c_->dpy;
    const KeySym sym = keySymOf(key);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
    if (!code) return false;
    if (grabs_.contains(id)) unregisterHotKey(id);
    const unsigned mods = x11Modifiers(modifiers);
    const unsigned extras[] = {0, LockMask, c_->numLockMask, LockMask | c_->numLockMask};
    ErrorTrap trap(dpy);
    for (unsigned extra : extras) XGrabKey(dpy, code, mods | extra, c_->root, False, GrabModeAsync, GrabModeAsync);
    if (trap.finish() != 0) {
        // Another program holds the combination: take back whatever part of it we got and give up quietly.
        ErrorTrap undo(dpy);
        for (unsigned extra : extras) XUngrabKey(dpy, code, mods | extra, c_->root);
        undo.finish();
        return false;
    }
    grabs_.insert(id, Grab{code, mods});
    QTimer::singleShot(0, notifier_.get(), [this] { processEvents(); });
    return true;
}

void X11Desktop::unregisterHotKey(int id)
{
    auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    const unsigned extras[] = {0, LockMask, c_->numLockMask, LockMask | c_->numLockMask};
    ErrorTrap trap(c_->dpy);
    for (unsigned extra : extras) XUngrabKey(c_->dpy, it->keycode, it->modifiers | extra, c_->root);
    trap.finish();
    grabs_.erase(it);
}

void X11Desktop::showTaskbar(bool show)
{
    Display* dpy = c_->dpy;
    const QList<Window> found = docks(dpy, c_->root);
    ErrorTrap trap(dpy);
    if (show) {
        // Ours first, then any dock left unmapped (a taskbar hidden by an earlier run of the program).
        QList<Window> all;
        for (auto w : hiddenDocks_) all << Window(w);
        for (auto w : found)
            if (!all.contains(w)) all << w;
        for (auto w : all)
            if (!isMapped(dpy, w)) XMapWindow(dpy, w);
        hiddenDocks_.clear();
    } else {
        for (auto w : found) {
            if (!isMapped(dpy, w)) continue;
            XWithdrawWindow(dpy, w, c_->screen);
            if (!hiddenDocks_.contains(w)) hiddenDocks_ << w;
        }
    }
    trap.finish();
}

int X11Desktop::showCursor(bool show)
{
    const int before = cursorCount_;
    cursorCount_ += show ? 1 : -1;
    if (c_->xfixes) {
        if (before >= 0 && cursorCount_ < 0) XFixesHideCursor(c_->dpy, c_->root);
        else if (before < 0 && cursorCount_ >= 0) XFixesShowCursor(c_->dpy, c_->root);
        XSync(c_->dpy, False);
        QTimer::singleShot(0, notifier_.get(), [this] { processEvents(); });
    }
    return cursorCount_;
}

QPoint X11Desktop::cursorPos() const
{
    Window r = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(c_->dpy, c_->root, &r, &child, &rx, &ry, &wx, &wy, &mask)) return {};
    return {rx, ry};
}

void X11Desktop::setCursorPos(const QPoint& p)
{
    XWarpPointer(c_->dpy, None, c_->root, 0, 0, 0, 0, p.x(), p.y());
    XFlush(c_->dpy);
}

Qt::MouseButtons X11Desktop::mouseButtons() const
{
    Window r = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(c_->dpy, c_->root, &r, &child, &rx, &ry, &wx, &wy, &mask)) return Qt::NoButton;
    return heldButtons(mask);
}

void X11Desktop::setStartWithLogin(const QString& name, const QString& program)
{
    writeAutostartEntry(autostartFolder(), name, program);
}

void X11Desktop::setScreenSaverActive(bool active)
{
    Display* dpy = c_->dpy;
    if (active) XSetScreenSaver(dpy, -1, -1, DefaultBlanking, DefaultExposures);
    else XSetScreenSaver(dpy, 0, 0, DontPreferBlanking, AllowExposures);
    if (c_->dpms) {
        if (active) DPMSEnable(dpy);
        else DPMSDisable(dpy);
    }
    XSync(dpy, False);
}

void X11Desktop::monitorPowerOff()
{
    if (!c_->dpms) return;
    Display* dpy = c_->dpy;
    // Forcing a level needs DPMS on; without timeouts it only switches off now and wakes on input.
    DPMSSetTimeouts(dpy, 0, 0, 0);
    DPMSEnable(dpy);
    DPMSForceLevel(dpy, DPMSModeOff);
    XSync(dpy, False);
}

void X11Desktop::keepOnTop(QWidget* window, bool onTop)
{
    if (!window) return;
    if (QWindow* h = window->windowHandle()) h->setFlag(Qt::WindowStaysOnTopHint, onTop);
    else window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (onTop && window->isVisible()) window->raise();
}

bool X11Desktop::managerMoves() const
{
    // A window manager that moves windows on request lists _NET_WM_MOVERESIZE among the hints it supports.
    Display* dpy = c_->dpy;
    const Atom supported = XInternAtom(dpy, "_NET_SUPPORTED", False);
    const Atom moveResize = XInternAtom(dpy, "_NET_WM_MOVERESIZE", False);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    ErrorTrap trap(dpy);
    if (XGetWindowProperty(dpy, c_->root, supported, 0, 4096, False, XA_ATOM, &actual, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (actual == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                if (atoms[i] == moveResize) found = true;
        }
        XFree(data);
    }
    trap.finish();
    return found;
}

void X11Desktop::startSystemMove(QWidget* window)
{
    if (!window) return;
    window = window->window();
    const Qt::MouseButtons held = mouseButtons();
    if (held == Qt::NoButton || !window->winId()) return;
    // The move runs an event loop of its own; a handler that asks for a move on every mouse move while the button
    // is held would otherwise start a second one inside it, and the two would pull the window to and fro.
    if (moving_) return;
    moving_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{moving_};
    // Qt asks the window manager for a move naming the left button only, and the manager ignores the request while
    // another button is held. The request here names the button really held; without a manager that moves windows,
    // the window follows the pointer here. Either way this returns when the buttons are released.
    const QPoint start = cursorPos(), origin = window->pos();
    bool byManager = false;
    if (managerMoves()) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (Display* qtDisplay = x11 ? x11->display() : nullptr) {
            // The press gave Qt's connection the pointer; the manager can only take it once it is given up.
            XUngrabPointer(qtDisplay, CurrentTime);
            XFlush(qtDisplay);
        }
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = Window(window->winId());
        e.xclient.message_type = XInternAtom(c_->dpy, "_NET_WM_MOVERESIZE", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = start.x();
        e.xclient.data.l[1] = start.y();
        e.xclient.data.l[2] = 8;   // _NET_WM_MOVERESIZE_MOVE
        e.xclient.data.l[3] = buttonIndex(held);
        e.xclient.data.l[4] = 1;   // a request of an ordinary program
        XSendEvent(c_->dpy, c_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(c_->dpy);
        byManager = true;
    }
    QPointer<QWidget> target(window);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(15);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!(mouseButtons() & held) || !target) {
            loop.quit();
            return;
        }
        if (!byManager) target->move(origin + (cursorPos() - start));
    });
    poll.start();
    loop.exec();
}

void X11Desktop::setColorKey(QWidget* window, const QColor& key)
{
    if (!window) return;
    // Qt's bitmap of a MaskInColor mask keeps what is not the key (the reverse of what the name suggests).
    const QImage img = window->grab().toImage();
    window->setMask(QBitmap::fromImage(img.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
}

void X11Desktop::followColorKey(QWidget* window, const QColor& key, int fps, bool on)
{
    if (!window) return;
    (void)fps;   // the shape follows the window's own repaints, whatever the movie's rate
    KeyShape::of(window)->follow(key, on, [this] { return compositing(); });
}

void X11Desktop::setBlank(QWidget* window, bool blank)
{
    // The window on the display that shows the widget: its own, or that of the nearest layer or window around it
    // (looked for by attribute: a layer's window is made only when the window it lies in is first shown).
    QWidget* own = window;
    while (own && !own->isWindow() && !own->testAttribute(Qt::WA_NativeWindow)) own = own->parentWidget();
    if (!own) return;
    if (own == window) KeyShape::of(window)->setBlank(blank);
    else KeyShape::of(own)->setBlankPart(window, blank);
}

bool X11Desktop::compositing() const
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (compositedAskedAt_ >= 0 && now - compositedAskedAt_ < 1000) return composited_;
    compositedAskedAt_ = now;
    // A compositing manager owns the selection _NET_WM_CM_S<screen> for as long as it runs.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(c_->screen);
    const Atom selection = XInternAtom(c_->dpy, name.constData(), False);
    composited_ = XGetSelectionOwner(c_->dpy, selection) != None;
    return composited_;
}

void X11Desktop::setOpacity(QWidget* window, double opacity)
{
    if (window) window->setWindowOpacity(opacity);
}

void X11Desktop::setClickThrough(QWidget* window, bool on)
{
    if (!window) return;
    if (QWindow* h = window->windowHandle()) h->setFlag(Qt::WindowTransparentForInput, on);
    else window->setWindowFlag(Qt::WindowTransparentForInput, on);
}

bool X11Desktop::startProcess(const QString& program, const QStringList& args)
{
    return QProcess::startDetached(program, args);
}

} // namespace station
