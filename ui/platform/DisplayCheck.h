// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Qt ends the process (qFatal) when no platform can be opened: no X server at DISPLAY, no Wayland
// compositor at WAYLAND_DISPLAY, or a -platform it has no plugin for. Qt has decided by then, so
// the program answers that fatal message in one line of the person's language rather than
// guessing beforehand; Qt's own lines of the attempt, in English and advising a reinstall, are
// held back and dropped. Seen on Qt 6.4.2 and 6.8; program_cli_test's rows without a display show
// what is said.
#pragma once

#include <QtGlobal>

class TDisplayCheck {
public:
    // From now until Opened, Qt's messages are held, and its fatal one ends the program with
    // status 1, saying why.
    TDisplayCheck();
    ~TDisplayCheck();
    TDisplayCheck(const TDisplayCheck &) = delete;
    TDisplayCheck &operator=(const TDisplayCheck &) = delete;

    // The platform is open: Qt's lines go out as they would have, and later ones straight away.
    void Opened();

private:
    QtMessageHandler qtHandler = nullptr;
    bool opened = false;
};
