// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "CloseOnDestroy.h"

// Closes the watched widget once X reports its window destroyed.
void TCloseOnDestroy::Filter(void *xcbEvent)
{
    if (watched.isNull() || XcbEventType(xcbEvent) != XCB_DESTROY_NOTIFY) {
        return;
    }
    const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(xcbEvent);
    // internalWinId, unlike winId, creates no native window just to compare.
    if (destroyed->window == xcb_window_t(watched->internalWinId())) {
        watched->close();
    }
}
