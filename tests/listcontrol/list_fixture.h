#pragma once
// A list control on the fake platform, sized by its client area, with helpers that send it Qt's input events.
#include "listcontrol/mc_listbox.h"
#include "listcontrol/scroll_bar_layer.h"
#include "support/fake_platform.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

namespace station::testing {

class ListFixture : public ::testing::Test {
protected:
    // A control without a frame whose bars hide when not needed, so that the client area is the whole control.
    McListBox& make(int w = 200, int h = 100)
    {
        box = std::make_unique<McListBox>();
        box->InitProperties();
        box->setBorderStyle(0);
        box->setAutoHideScrollBars(true);
        box->resize(w, h);
        box->show();
        return *box;
    }
    void fill(int n, const QString& prefix = QStringLiteral("Item "))
    {
        box->setAutoRefresh(false);
        for (int i = 0; i < n; ++i) box->AddItem(prefix + QString::number(i));
        box->Refresh();
    }
    QRgb pixel(int x, int y) const { return box->image().pixel(x, y) & 0xFFFFFF; }

    void mouse(QEvent::Type t, QPointF client, Qt::MouseButton b, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPointF p = client + QPointF(box->clientRect().topLeft());
        QMouseEvent ev(t, p, QPointF(box->mapToGlobal(p.toPoint())), b, held, mods);
        QApplication::sendEvent(box.get(), &ev);
    }
    void press(QPointF at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, at, b, b, mods);
    }
    void release(QPointF at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonRelease, at, b, Qt::NoButton, mods);
    }
    void click(QPointF at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        press(at, b, mods);
        release(at, b, mods);
    }
    void move(QPointF at, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseMove, at, Qt::NoButton, held, mods);
    }
    void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent down(QEvent::KeyPress, qtKey, mods, text);
        QApplication::sendEvent(box.get(), &down);
        QKeyEvent up(QEvent::KeyRelease, qtKey, mods, text);
        QApplication::sendEvent(box.get(), &up);
    }

    FakePlatform fp;
    std::unique_ptr<McListBox> box;
};

// The texts of a list's items, in list order.
inline QStringList texts(const McListBox& b)
{
    QStringList out;
    for (int i = 0; i < b.ListCount(); ++i) out << b.List(i);
    return out;
}

} // namespace station::testing
