// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "XcbEvent.h"

#include <QCoreApplication>

TXcbEventFilter::TXcbEventFilter() { QCoreApplication::instance()->installNativeEventFilter(this); }

TXcbEventFilter::~TXcbEventFilter() { QCoreApplication::instance()->removeNativeEventFilter(this); }

bool TXcbEventFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Other platforms hand their own events.
    if (eventType == "xcb_generic_event_t") {
        Filter(message);
    }
    return false;
}
