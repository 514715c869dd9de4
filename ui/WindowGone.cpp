// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "WindowGone.h"

#include <QCoreApplication>

#include "XcbEvent.h"

TWindowGone::TWindowGone(QWidget *window) : watched(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TWindowGone::~TWindowGone() { QCoreApplication::instance()->removeNativeEventFilter(this); }

bool TWindowGone::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // The null test guards the internalWinId() call below, since the widget may die before this
    // filter.
    if (!IsXcbEvent(eventType) || watched.isNull() || XcbEventType(message) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(message);
    // internalWinId() only reads the id, where winId() could create a new window.
    if (destroyed->window == xcb_window_t(watched->internalWinId())) {
        // close() sends a close event, so the widget's own closeEvent() runs.
        watched->close();
    }
    return false;
}
