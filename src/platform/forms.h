#pragma once
// One global instance per window type, created on first reference and destroyed when unloaded.
//   Forms::get<frmPlayer>()      creates the window (running its Form_Load) on first use; never shows it
//   Forms::isLoaded<frmPlayer>() whether an instance exists
//   Forms::unload<frmPlayer>()   runs Form_Unload (which may refuse by setting cancel) and destroys the window
// A window runs its load in a member `void Form_Load()` and may refuse unloading in `void Form_Unload(int& cancel)`.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace station::Forms {

namespace detail {
void registerSlot(std::function<void()> destroy);   // for unloadAll

template <class T>
QPointer<T>& slot()
{
    static QPointer<T> p;
    return p;
}
} // namespace detail

template <class T>
bool isLoaded()
{
    return !detail::slot<T>().isNull();
}

template <class T>
T& get()
{
    auto& s = detail::slot<T>();
    if (s.isNull()) {
        T* w = new T();
        s = w;
        static bool registered = false;
        if (!registered) {
            registered = true;
            detail::registerSlot([] {
                auto& sl = detail::slot<T>();
                if (!sl.isNull()) delete sl.data();
                sl = nullptr;
            });
        }
        if constexpr (requires(T& t) { t.Form_Load(); }) w->Form_Load();
    }
    return *s;
}

// Returns false when the window refused to unload (it stays loaded).
template <class T>
bool unload()
{
    auto& s = detail::slot<T>();
    if (s.isNull()) return true;
    if constexpr (requires(T& t, int& c) { t.Form_Unload(c); }) {
        int cancel = 0;
        s->Form_Unload(cancel);
        if (cancel) return false;
    }
    if (s.isNull()) return true;
    T* w = s.data();
    s = nullptr;
    w->hide();
    w->deleteLater();   // a handler of the window itself may still be running
    return true;
}

// Destroys every window at once without asking (end of the process, end of a test).
void unloadAll();

} // namespace station::Forms
