// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Going from menu to menu (Left, Right), Qt tells a screen reader that the board's host widget has
// the focus just after it told of the new menu's item, though the menu holds the keyboard: Orca 43
// then drops the item unsaid, Orca 48 says it, and both move on to the nameless host. While a
// menu is open, focus news of anything but the menus is kept from the reader.
// Qt tells of the menu bar's item and of its menu's item one instant apart, and its bridge tells
// the first unfocused as it tells the second focused: Orca 43 and 48 both drop the first, and the
// menu's name goes unsaid. The menu's item is held until the name has been heard.
// Seen on Qt 6.4.2 and 6.8.2 (in Orca's log: the host, a filler, focused after the item; the menu
// bar's item obsoleted by its own unfocusing); this can go when, with it left out, the Orca test
// still hears every step of its walk through the menus, each menu's name with it.
#pragma once

class TMenuFocus {
public:
    // From now on and for as long as this object lives; one at a time, since Qt's update handler
    // is a plain function.
    TMenuFocus();
    ~TMenuFocus();
    TMenuFocus(const TMenuFocus &) = delete;
    TMenuFocus &operator=(const TMenuFocus &) = delete;
};
