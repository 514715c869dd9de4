// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// While an open menu holds the keyboard, X sends every key to the menu's popup, also the keys already
// on their way when the menu closes, and Qt drops those once the popup is gone: the Alt of Alt+F4
// closes an open menu, and the F4 then reached no window (the window's Alt+F4 shortcut, in
// FmMain_.cpp, counts on this). Such keys go to the main window, which has the keyboard again.
// Seen on Qt 6.4.2's xcb platform, about once in a hundred Alt+F4 over a menu during a think. It can
// go when Qt hands the keys of a hidden popup to the window that has the keyboard: with this filter
// left out, e2e_alt_f4_test's soak run no longer fails over many runs.
#pragma once

#include <QPointer>
#include <QWidget>

#include "XcbEvent.h"

class TClosedMenuKeys : public TXcbEventFilter {
public:
    // Hands `window` the keys of its hidden X windows for as long as this object lives; does nothing
    // off X.
    explicit TClosedMenuKeys(QWidget *window) : mainWindow(window) {}

protected:
    void Filter(void *xcbEvent) override;

private:
    QPointer<QWidget> mainWindow;
};
