// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Qt reads the desktop's accessibility status only at its start, and opens its bridge to screen
// readers only if one was on then: a screen reader started after the game never finds it. With
// the bridge kept on, it does; whoever set Qt's variable for it is obeyed. Seen on Qt 6.4.2. It
// can go when Qt follows the desktop's status as it changes; no test here tells (the tests set
// the variable themselves): Orca started after the game, with the variable unset, reads it then.
#pragma once

// Called before the application object is made.
void KeepAccessibilityBridgeOn();
