// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "WindowGone.h"

#include <QCoreApplication>

#include <xcb/xproto.h>

namespace {

// The top bit of an event's type marks one sent by another client rather than by the server.
constexpr std::uint8_t SENT_EVENT_BIT = 0x80;

}  // namespace

TWindowGone::TWindowGone(QWidget *window) : watched(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TWindowGone::~TWindowGone() { QCoreApplication::instance()->removeNativeEventFilter(this); }

bool TWindowGone::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || watched.isNull()) {
        return false;
    }
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~SENT_EVENT_BIT) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(message);
    if (destroyed->window == xcb_window_t(watched->internalWinId())) {
        watched->close();
    }
    return false;
}
