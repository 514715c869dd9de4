// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Qt 6.4's Wayland client can deadlock at its teardown, joining its event thread while that thread
// waits for a read that will never come: the window is gone but the process lives on. By then
// nothing is left to save, so a teardown that outlasts a few seconds ends the process with its
// status. Seen on Qt 6.4.2 under weston 10. It can go when wayland_close_test's many closes all end
// with it left out.
#pragma once

class TTeardownLimit {
public:
    // Made after the application object, so that it is destroyed before it; starts the limit then.
    TTeardownLimit() = default;
    ~TTeardownLimit();
    TTeardownLimit(const TTeardownLimit &) = delete;
    TTeardownLimit &operator=(const TTeardownLimit &) = delete;

    // The status the process ends with when its teardown outlasts the limit.
    int status = 0;
};
