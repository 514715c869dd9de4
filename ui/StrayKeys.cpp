// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "StrayKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

#include "XcbEvent.h"

namespace {

// The handle() test must come first: winId() would create a platform window for a QWindow that has
// none yet.
bool IsShown(xcb_window_t id)
{
    const QList<QWindow *> windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(), [id](const QWindow *window) {
        return window->handle() != nullptr && window->isVisible() && xcb_window_t(window->winId()) == id;
    });
}

}  // namespace

TStrayKeys::TStrayKeys(QWidget *window) : mainWindow(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TStrayKeys::~TStrayKeys() { QCoreApplication::instance()->removeNativeEventFilter(this); }

bool TStrayKeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // The QPointer turns null once the widget is destroyed, so a filter that outlives it lets
    // events pass untouched.
    if (!IsXcbEvent(eventType) || mainWindow.isNull() || !mainWindow->isVisible()) {
        return false;
    }
    const std::uint8_t type = XcbEventType(message);
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    // A release has the layout of a press.
    auto *key = static_cast<xcb_key_press_event_t *>(message);
    // Keys for any visible window of the program, such as a dialog, keep their target.
    if (!IsShown(key->event)) {
        // The event is changed in place, and returning false then lets Qt deliver it by its new
        // window id.
        key->event = xcb_window_t(mainWindow->internalWinId());
    }
    return false;
}
