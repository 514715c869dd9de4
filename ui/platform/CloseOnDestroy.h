// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// A window that another X client destroys (xdotool windowclose, xkill's gentler cousins) is closed as
// by its close box: Qt itself only loses the window and would keep the program running without one.
// Seen on Qt 6.4.2's xcb platform. It can go when e2e_close_test passes with it left out.
#pragma once

#include <QPointer>
#include <QWidget>

#include "XcbEvent.h"

class TCloseOnDestroy : public TXcbEventFilter {
public:
    // Watches `window`'s X window for as long as this object lives; does nothing off X.
    explicit TCloseOnDestroy(QWidget *window) : watched(window) {}

protected:
    void Filter(void *xcbEvent) override;

private:
    QPointer<QWidget> watched;
};
