// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The mends of the platform's faults that bear on the shown window, installed together: one file
// each in this folder says its fault, the Qt version it was seen on and how to tell when it can
// go. Those that must come before the window are apart: the accessibility bridge and the display
// check before the application object (AccessibilityBridge.h, DisplayCheck.h), the teardown
// limit around the window's whole life (TeardownLimit.h).
#pragma once

#include <memory>

class TFmMain;

class TPlatformMends {
public:
    // For as long as this object lives, which must be less than the window's: a window destroyed
    // by another X client closed (CloseOnDestroy.h), the keys of a closed menu handed to the
    // window (ClosedMenuKeys.h), SIGTERM closing it (CloseOnTerm.h), X's own repeats told to its
    // held-key guard (XKeyRepeats.h), and a screen reader kept on an open menu (MenuFocus.h).
    explicit TPlatformMends(TFmMain &window);
    ~TPlatformMends();
    TPlatformMends(const TPlatformMends &) = delete;
    TPlatformMends &operator=(const TPlatformMends &) = delete;

private:
    struct TFilters;
    TFmMain &window;
    std::unique_ptr<TFilters> filters;
};
