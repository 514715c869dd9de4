// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Which keys X last repeated, from its own events as they come in: X repeats a held key as a
// release and a press at the same server time. While a screen reader listens to the keys, Qt hands
// the window copies of those events without their time, so that the window cannot tell a held key
// from one pressed again. Seen on Qt 6.4.2 with Orca 43. It can go when the key events that Qt's
// accessibility bridge hands back keep X's time: board_keys_test's keysThroughAScreenReader then
// passes without the X events it feeds, and orca_test with this filter left out.
#pragma once

#include <optional>

#include "BoardKeys.h"
#include "XcbEvent.h"

class TXKeyRepeats : public TXcbEventFilter, public TKeyRepeatSource {
public:
    // One event of xcb's, also handed in by the test.
    void Filter(void *xcbEvent) override;
    // Whether the latest press of the key `keycode` (a native scan code) was X's repeat.
    bool Repeated(quint32 keycode) const override;

private:
    static constexpr int KEYCODES = 256;
    std::optional<quint32> releasedAt[KEYCODES];
    bool repeated[KEYCODES] = {};
};
