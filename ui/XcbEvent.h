// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// X's events as the native event filters receive them from Qt's xcb platform.
#pragma once

#include <cstdint>

#include <QByteArray>

#include <xcb/xproto.h>

// Whether a native event filter's event is one of xcb's; other platforms hand theirs.
inline bool IsXcbEvent(const QByteArray &eventType) { return eventType == "xcb_generic_event_t"; }

// An xcb event's type, without the top bit that marks one sent by another client rather than by
// the server.
inline std::uint8_t XcbEventType(const void *xcbEvent)
{
    constexpr std::uint8_t SENT_EVENT_BIT = 0x80;
    return static_cast<const xcb_generic_event_t *>(xcbEvent)->response_type & ~SENT_EVENT_BIT;
}
