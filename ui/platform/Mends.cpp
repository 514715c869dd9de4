// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "Mends.h"

#include "CloseOnDestroy.h"
#include "CloseOnTerm.h"
#include "ClosedMenuKeys.h"
#include "FmMain_.h"
#include "MenuFocus.h"
#include "XKeyRepeats.h"

// Groups the platform filters under one owner, and lends the window a pointer to the one that
// knows X's key repeats.
struct TPlatformMends::TFilters {
    explicit TFilters(TFmMain *shown) : closeOnDestroy(shown), closedMenuKeys(shown), closeOnTerm(shown) {}

    TCloseOnDestroy closeOnDestroy;
    TClosedMenuKeys closedMenuKeys;
    TCloseOnTerm closeOnTerm;
    TXKeyRepeats keyRepeats;
    TMenuFocus menuFocus;
};

TPlatformMends::TPlatformMends(TFmMain &shown) : window(shown), filters(std::make_unique<TFilters>(&shown))
{
    window.UseKeyRepeats(&filters->keyRepeats);
}

// The pointer is withdrawn first: `filters`, which owns its target, is destroyed only after this
// body.
TPlatformMends::~TPlatformMends() { window.UseKeyRepeats(nullptr); }
