// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "XKeyRepeats.h"

#include <cstring>

void TXKeyRepeats::Filter(void *xcbEvent)
{
    // A release has the layout of a press; the time is the server's, in milliseconds.
    xcb_key_press_event_t event;
    std::memcpy(&event, xcbEvent, sizeof event);
    switch (XcbEventType(xcbEvent)) {
    case XCB_KEY_RELEASE:
        releasedAt[event.detail] = event.time;
        break;
    case XCB_KEY_PRESS:
        repeated[event.detail] = releasedAt[event.detail] == event.time;
        break;
    default:
        break;
    }
}

bool TXKeyRepeats::Repeated(quint32 keycode) const { return keycode < KEYCODES && repeated[keycode]; }
