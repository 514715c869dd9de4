// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// X's events as the native event filters receive them from Qt's xcb platform, and the filter they
// share: installed on the application for as long as it lives, handed X's events alone, and never
// keeping one from Qt.
#pragma once

#include <cstdint>

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <xcb/xproto.h>

// An xcb event's type, without the top bit that marks one sent by another client rather than by
// the server.
inline std::uint8_t XcbEventType(const void *xcbEvent)
{
    constexpr std::uint8_t SENT_EVENT_BIT = 0x80;
    return static_cast<const xcb_generic_event_t *>(xcbEvent)->response_type & ~SENT_EVENT_BIT;
}

class TXcbEventFilter : public QAbstractNativeEventFilter {
public:
    TXcbEventFilter();
    ~TXcbEventFilter() override;
    TXcbEventFilter(const TXcbEventFilter &) = delete;
    TXcbEventFilter &operator=(const TXcbEventFilter &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    // One of X's events, which the filter may change before Qt reads it.
    virtual void Filter(void *xcbEvent) = 0;
};
