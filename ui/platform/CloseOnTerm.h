// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// SIGTERM, which a desktop session sends its programs as it ends and which `kill` sends by default,
// closes the window as its close box does, so that the program ends its think and exits with
// status 0 instead of being cut off by the signal. The only way to ask a Wayland window to close
// from outside the compositor. Qt (6.4.2 and later alike) leaves SIGTERM at its default, which ends
// the process at once; this can go if Qt ever closes the windows on it itself, which the SIGTERM
// of wayland_test then shows with it left out.
#pragma once

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

class TCloseOnTerm {
public:
    // From now on and for as long as this object lives; SIGTERM's default comes back after.
    explicit TCloseOnTerm(QWidget *window);
    ~TCloseOnTerm();
    TCloseOnTerm(const TCloseOnTerm &) = delete;
    TCloseOnTerm &operator=(const TCloseOnTerm &) = delete;

private:
    QPointer<QWidget> target;  // the window closed
    QSocketNotifier *notifier = nullptr;
};
