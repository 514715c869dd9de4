// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "ClosedMenuKeys.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace {

// Readdresses, in place and before Qt reads them, key events whose X window is not a visible one
// of the application's, so that they reach the main window while it is visible.
bool IsShown(xcb_window_t id)
{
    const QList<QWindow *> windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(), [id](const QWindow *window) {
        // The handle is tested first, since winId() would create a platform window for a QWindow
        // that has none.
        return window->handle() != nullptr && window->isVisible() && xcb_window_t(window->winId()) == id;
    });
}

}  // namespace

void TClosedMenuKeys::Filter(void *xcbEvent)
{
    if (mainWindow.isNull() || !mainWindow->isVisible()) {
        return;
    }
    const std::uint8_t type = XcbEventType(xcbEvent);
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return;
    }
    // A release has the layout of a press.
    auto *key = static_cast<xcb_key_press_event_t *>(xcbEvent);
    if (!IsShown(key->event)) {
        key->event = xcb_window_t(mainWindow->internalWinId());
    }
}
